#include "engine/core/detail/runtime_context.h"

#include <atomic>

#include "engine/core/detail/object_table.h"

namespace engine::detail {
namespace {

// Per thread: a runtime and everything it runs stay on the thread that made it, and runtimes on other
// threads play side by side without ever becoming current here.
thread_local RuntimeContext* current = nullptr;

// The thread's own context, made on first use. Never destroyed: objects made with no runtime may be
// destroyed by the statics that hold them at exit.
RuntimeContext& ProcessContext() {
    thread_local RuntimeContext* process = nullptr;
    if (process == nullptr) {
        process = new RuntimeContext;
        process->objects = &ObjectTable::Acquire();
    }
    return *process;
}

}  // namespace

size_t NewCacheSlot() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1);
}

RuntimeContext* CurrentContext() {
    return current;
}

void SetCurrentContext(RuntimeContext* context) {
    current = context;
}

RuntimeContext& ActiveContext() {
    return current != nullptr ? *current : ProcessContext();
}

}  // namespace engine::detail
