#pragma once
// Heap allocations counted as they happen, not guessed: this benchmark replaces the global operator new,
// and routes Bullet's own allocator (btAlignedAlloc, which goes to malloc) through a counting hook.

#include <cstdint>

namespace bench {

struct AllocationCount {
    int64_t cpp = 0;     // operator new, every form
    int64_t bullet = 0;  // btAlignedAlloc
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
