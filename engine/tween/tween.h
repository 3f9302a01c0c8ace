#pragma once
// A handle to one tween: fluent setters for its curve and callbacks, a kill, and a wait for routines.
// The tween itself belongs to the TweenSystem, not to its target; the handle reads false once the
// tween has ended (completed, killed, or stopped because its target was destroyed).
//
//   co_await TweenRotation(GetTransform(), facing, 0.5f).SetEase(TweenEase::InOutSine).WaitForCompletion();
//
// Call-order rules: on every update the tween writes its value first, then calls OnUpdate; on the last
// update it writes the exact end value, calls OnUpdate, then OnComplete once. A killed tween, or one
// whose target is gone, calls nothing more.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/tween_ease.h"

namespace engine {

namespace detail {
struct TweenRecord;
}

enum class TweenState : int32_t { Running = 0, Completed = 1, Killed = 2 };

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenRecord> record) : record(std::move(record)) {}

    // True while the tween still runs. An empty handle reads false.
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    // True only for a tween that reached its end; killed tweens and tweens of destroyed targets read false.
    bool IsCompleted() const;
    TweenState State() const;

    // Fluent setters. They change the tween the handle names and hand the handle back; on an ended or
    // empty handle they do nothing. Each callback replaces an earlier one of the same kind.
    Tween SetEase(TweenEase ease) const;
    // Called after each update has written its value, the last update included.
    Tween OnUpdate(std::function<void()> callback) const;
    // Called once, after the last update; never for a killed tween or one whose target is gone.
    Tween OnComplete(std::function<void()> callback) const;

    // Ends the tween where it stands, without completing it.
    void Kill() const;
    // For routines: resumes on the first frame after the tween has ended. A killed tween ends it too, so
    // a routine never hangs on a tween that is gone; an empty handle resumes on the next frame.
    Wait WaitForCompletion() const;

    // Duration and time advanced so far (s, scaled game time).
    float Duration() const;
    float Elapsed() const;
    TweenEase Ease() const;
    // The object the tween drives, or null (a plain float tween, or a destroyed target).
    Object* Target() const;

private:
    std::shared_ptr<detail::TweenRecord> record;
};

}  // namespace engine
