#pragma once
// Internal: the state of one tween, shared by the TweenSystem that advances it and the handles that
// name it. Only the tweening layer includes this header.

#include <functional>

#include "engine/core/object.h"
#include "engine/tween/detail/tween_apply.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_ease.h"

namespace engine::detail {

struct TweenRecord {
    // Tweens with a target end quietly once it is destroyed; plain float tweens have none.
    Handle<Object> target;
    bool hasTarget = false;
    float duration = 0.0f;  // (s)
    double elapsed = 0.0;   // (s), kept in double so long tweens do not drift from float rounding
    TweenEase ease = kDefaultTweenEase;
    // Writes the value for eased progress; `isEnd` asks for the exact end value.
    TweenApply apply;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    TweenState state = TweenState::Running;

    bool IsRunning() const { return state == TweenState::Running; }
    bool IsTargetGone() const { return hasTarget && !target; }
    // Drops the callbacks and what they captured; only the system calls it, never mid-callback.
    void Release() {
        apply = nullptr;
        onUpdate = nullptr;
        onComplete = nullptr;
    }
};

}  // namespace engine::detail
