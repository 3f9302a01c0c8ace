#pragma once
// One object that the current runtime keeps found for whoever asks (a scene-wide manager, the main
// camera), so that it is looked up once and not in every call. It is kept in the runtime and goes with it:
// races on other threads, and the next runtime on this one, each find their own, and nothing is left
// pointing into a runtime that has ended.

#include <cstddef>

#include "engine/core/detail/runtime_context.h"
#include "engine/core/object.h"

namespace engine {

// `Tag` tells apart two caches of the same type (the type itself when there is one).
template <class T, class Tag = T>
class RuntimeCache {
public:
    // The object kept in the current runtime (the thread's own context when none is current); null when
    // none was kept or it has been destroyed since.
    static T* Get() {
        const auto& cached = detail::ActiveContext().cached;
        return Slot() < cached.size() ? static_cast<T*>(cached[Slot()].Get()) : nullptr;
    }
    // Keeps `object` (null forgets) in the current runtime.
    static void Set(T* object) {
        auto& cached = detail::ActiveContext().cached;
        if (Slot() >= cached.size())
            cached.resize(Slot() + 1);
        cached[Slot()].Reset(object);
    }

private:
    static size_t Slot() {
        static const size_t slot = detail::NewCacheSlot();
        return slot;
    }
};

}  // namespace engine
