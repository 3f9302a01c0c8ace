#pragma once
// The core state each runtime owns and the static facades read: its clocks, its random generator and its
// live-object table. One context is current at a time on each thread (a runtime's, made current by
// RuntimeScope); when none is, the facades read the thread's own, whose clock stands at 0.

#include <cstddef>
#include <vector>

#include "engine/core/detail/random_generator.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {

class Runtime;

namespace detail {

class ObjectTable;

struct RuntimeContext {
    Runtime* runtime = nullptr;  // null for the thread's own context
    ObjectTable* objects = nullptr;
    Clock clock;
    RandomGenerator random;
    // Objects kept found for RuntimeCache, by slot. They go with the runtime: a handle kept past it would
    // read a generation cell of a table that another thread's runtime may be writing by then.
    std::vector<Handle<Object>> cached;
};

// A slot in every context's `cached`, one per cache; slots are never given back.
size_t NewCacheSlot();

// The current runtime's context, or null.
RuntimeContext* CurrentContext();
void SetCurrentContext(RuntimeContext* context);
// The context the facades read: the current runtime's, else the thread's own.
RuntimeContext& ActiveContext();

}  // namespace detail
}  // namespace engine
