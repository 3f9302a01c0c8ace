/*
 * Replaces the global allocation operators with versions that count each call on the calling
 * thread, and offers Bullet a counting hook of its own. Both counters only rise; Allocations reads
 * them, so a measurement is the difference of two readings on one thread.
 */
#include "allocation_counter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <new>

namespace {

// Per thread, so Google Benchmark's own threads cannot add to a measurement.
thread_local int64_t cppCount = 0;
thread_local int64_t bulletCount = 0;

// Counts the attempt, even one that throws. Malloc may return null for size 0, which would look
// like failure, so 1 byte is requested.
void* Allocate(std::size_t size) {
    ++cppCount;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    ++cppCount;
    // Rounds up to a whole multiple: 20 bytes at alignment 16 become (20 + 15) / 16 * 16 = 32.
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants the size a multiple of the alignment, and a size of 0 may give null.
    if (void* memory = std::aligned_alloc(align, ((size == 0 ? 1 : size) + align - 1) / align * align))
        return memory;
    throw std::bad_alloc();
}

void* BulletAllocate(size_t size) {
    ++bulletCount;
    return std::malloc(size);
}

void BulletFree(void* memory) {
    std::free(memory);
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// Cannot share Allocate, which throws; here failure is a null result.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++cppCount;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++cppCount;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
// Malloc and aligned_alloc memory both go back through free, so every delete form is alike and
// none changes a count.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

namespace bench {

AllocationCount Allocations() {
    return {cppCount, bulletCount};
}

void CountBulletAllocations() {
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
}

}  // namespace bench
