#pragma once
// Heap allocations counted as they happen, not guessed: linking this library replaces the global
// operator new (every form) with a counting one, and Bullet's own allocator (btAlignedAlloc, which goes
// to malloc) can be routed through a counting hook as well. The counts are per thread, so Google
// Benchmark's own threads cannot add to a measurement.

#include <cstdint>

namespace bench {

struct AllocationCount {
    int64_t cpp = 0;     // operator new, every form
    int64_t bullet = 0;  // btAlignedAlloc
    int64_t Total() const { return cpp + bullet; }
    AllocationCount operator-(const AllocationCount& other) const {
        return {cpp - other.cpp, bullet - other.bullet};
    }
    AllocationCount& operator+=(const AllocationCount& other) {
        cpp += other.cpp;
        bullet += other.bullet;
        return *this;
    }
};

// Counts so far on this thread.
AllocationCount Allocations();
// Sends Bullet's allocations through the counter; call before any Bullet object is made.
void CountBulletAllocations();

}  // namespace bench
