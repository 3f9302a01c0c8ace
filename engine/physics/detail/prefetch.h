#pragma once
// The step's passes over every record touch a handful of scattered objects each (the transform, the body
// component, the collider, the Bullet body); asking for the next records' objects a few rounds ahead lets
// those cache misses overlap instead of queueing. Internal to engine/physics.

#include <cstddef>

namespace engine::detail {

// How many rounds ahead a pass asks for what it will need.
inline constexpr size_t kPrefetchAhead = 8;

// A hint only: nothing is read, so a pointer to anything (or null) is fine; the helpers below skip null
// rather than step past it.
inline void Prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

// An object and the cache line after it (a transform's pose and its parent and version lie on both).
inline void PrefetchTwoLines(const void* address) {
    if (address == nullptr)
        return;
    Prefetch(address);
    Prefetch(static_cast<const char*>(address) + 64);
}

// The two lines from `address`, for writing (a hint, as above).
inline void PrefetchForWrite(const void* address) {
    if (address == nullptr)
        return;
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address, 1);
    __builtin_prefetch(static_cast<const char*>(address) + 64, 1);
#else
    (void)address;
#endif
}

// Every cache line of the `bytes` from `address` on.
inline void PrefetchLines(const void* address, size_t bytes) {
    if (address == nullptr)
        return;
    for (size_t offset = 0; offset < bytes; offset += 64)
        Prefetch(static_cast<const char*>(address) + offset);
}

}  // namespace engine::detail
