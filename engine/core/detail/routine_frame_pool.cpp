#include "engine/core/detail/routine_frame_pool.h"

#include <array>
#include <new>

namespace engine::detail {
namespace {

// Frames are kept by size, rounded up to a step; larger ones than the last class come and go as they are.
constexpr std::size_t kSizeStep = 64;
constexpr std::size_t kSizeClasses = 32;  // up to 2 KiB
// Per size class: more ended frames than a level's routines ever need at once are given back.
constexpr int kKeptPerClass = 64;

// Set once this thread's pool is gone (at thread exit), for frames freed later still: a runtime that a
// static object holds goes after the thread's own objects.
thread_local bool isPoolGone = false;

struct FreeFrame {
    FreeFrame* next;
};

class FramePool {
public:
    FramePool() = default;
    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;
    ~FramePool() {
        isPoolGone = true;
        for (std::size_t i = 0; i < kSizeClasses; ++i) {
            while (FreeFrame* frame = heads[i]) {
                heads[i] = frame->next;
                ::operator delete(frame);
            }
        }
    }

    void* Take(std::size_t sizeClass) {
        FreeFrame* frame = heads[sizeClass];
        if (frame == nullptr)
            return ::operator new((sizeClass + 1) * kSizeStep);
        heads[sizeClass] = frame->next;
        --counts[sizeClass];
        return frame;
    }

    void Give(void* memory, std::size_t sizeClass) noexcept {
        if (counts[sizeClass] >= kKeptPerClass) {
            ::operator delete(memory);
            return;
        }
        auto* frame = static_cast<FreeFrame*>(memory);
        frame->next = heads[sizeClass];
        heads[sizeClass] = frame;
        ++counts[sizeClass];
    }

private:
    std::array<FreeFrame*, kSizeClasses> heads{};
    std::array<int, kSizeClasses> counts{};
};

FramePool& Pool() {
    thread_local FramePool pool;
    return pool;
}

std::size_t SizeClass(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kSizeStep;
}

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    const std::size_t sizeClass = SizeClass(size);
    if (sizeClass >= kSizeClasses || isPoolGone)
        return ::operator new((sizeClass + 1) * kSizeStep);
    return Pool().Take(sizeClass);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    const std::size_t sizeClass = SizeClass(size);
    if (sizeClass >= kSizeClasses || isPoolGone) {
        ::operator delete(frame);
        return;
    }
    Pool().Give(frame, sizeClass);
}

}  // namespace engine::detail
