#pragma once
// Timed routines: C++20 coroutines that a component runs across frames. A routine suspends only at
// `co_await` of a Wait; the scheduler resumes it at the matching point of the frame.
//
//   Routine BlinkRoutine() {
//       while (true) {
//           co_await Wait::Seconds(0.5f);   // scaled game time; time scale 0 freezes it
//           Toggle();
//       }
//   }
//
// Call-order rules: a started routine runs its first step inside the starting call, up to its first
// wait. Frame and seconds waits resume after the per-frame calls of a later frame; physics-step waits
// after the world step of the next physics step; a routine wait resumes as soon as that routine ends.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/detail/routine_frame_pool.h"

namespace engine {

struct RoutineRecord;

// A running (or ended) routine instance, held without owning it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineRecord> record) : record(std::move(record)) {}
    // True until the routine ends or is stopped.
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    const std::string& Name() const;
    const std::shared_ptr<RoutineRecord>& Record() const { return record; }

private:
    std::shared_ptr<RoutineRecord> record;
};

// What a routine waits for.
class Wait {
public:
    enum class Kind : int32_t { NextFrame = 0, Seconds = 1, NextPhysicsStep = 2, Routine = 3, Condition = 4 };

    static Wait NextFrame() { return Wait(Kind::NextFrame); }
    // Seconds of scaled game time.
    static Wait Seconds(float seconds) {
        Wait wait(Kind::Seconds);
        wait.seconds = seconds;
        return wait;
    }
    static Wait NextPhysicsStep() { return Wait(Kind::NextPhysicsStep); }
    // Until another routine ends (at once if it already has, from the next frame).
    static Wait For(RoutineHandle routine) {
        Wait wait(Kind::Routine);
        wait.routine = std::move(routine);
        return wait;
    }
    // Until the condition holds; tested once per frame, from the next frame on.
    static Wait Until(std::function<bool()> condition) {
        Wait wait(Kind::Condition);
        wait.condition = std::move(condition);
        return wait;
    }
    // The same, for a condition on one shared object: the object is held, not copied into a function,
    // so a wait on a tween or the like costs no heap allocation. `holds` is called with the object.
    static Wait Until(std::shared_ptr<const void> subject, bool (*holds)(const void* subject)) {
        Wait wait(Kind::Condition);
        wait.subject = std::move(subject);
        wait.subjectHolds = holds;
        return wait;
    }

    Kind GetKind() const { return kind; }
    float GetSeconds() const { return seconds; }
    const RoutineHandle& GetRoutine() const { return routine; }
    // True when a condition wait is over (one without a condition is over at once).
    bool ConditionHolds() const {
        if (subjectHolds != nullptr)
            return subjectHolds(subject.get());
        return !condition || condition();
    }

private:
    explicit Wait(Kind kind) : kind(kind) {}
    Kind kind;
    float seconds = 0.0f;
    RoutineHandle routine;
    std::function<bool()> condition;
    std::shared_ptr<const void> subject;
    bool (*subjectHolds)(const void*) = nullptr;
};

// The coroutine type of every timed routine.
class Routine {
public:
    struct promise_type {
        std::optional<Wait> wait;
        std::exception_ptr failure;

        // Frames come from and go back to a pool: starting a routine in a race costs no heap allocation.
        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::FreeRoutineFrame(frame, size);
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
        std::suspend_always await_transform(Wait next) {
            wait = std::move(next);
            return {};
        }
        // "No instruction" waits one frame.
        std::suspend_always await_transform(std::optional<Wait> next) {
            wait = next ? std::move(next) : std::optional<Wait>(Wait::NextFrame());
            return {};
        }
    };
    using FrameHandle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(FrameHandle frame) : frame(frame) {}
    Routine(Routine&& other) noexcept : frame(std::exchange(other.frame, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the frame over to the scheduler.
    FrameHandle Release() { return std::exchange(frame, {}); }
    bool IsValid() const { return static_cast<bool>(frame); }

private:
    FrameHandle frame;
};

}  // namespace engine
