#include "engine/tween/tween_system.h"

#include <algorithm>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/tween/detail/tween_record.h"

namespace engine {

TweenSystem::TweenSystem() : spareRecords(256, 256) {
    tweens.reserve(spareRecords.Room());
}
namespace {

// Float frame deltas can sum to a hair short of a duration they should meet exactly: five frames of
// 1/50 s (0.02f is 0.0199999996) give 0.0999999978, 3.7e-9 short of 0.1f, and a 0.1 s tween at 50 fps
// would take a sixth frame. The shortfall grows with the duration, about 2e-8 per second at 50 fps, so a
// microsecond covers any tween the game runs and is far below a frame.
constexpr double kEndTolerance = 1e-6;

float Lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

// `action` completes the logged sentence, as in "Cannot start a tween: no runtime is running".
// Callers must handle the null result.
TweenSystem* CurrentTweenSystem(std::string_view action) {
    if (!Runtime::HasCurrent()) {
        Log::Error(std::string("Cannot ") + std::string(action) + ": no runtime is running");
        return nullptr;
    }
    TweenSystem* system = Runtime::Current().GetSystem<TweenSystem>();
    if (system == nullptr) {
        Log::Error(std::string("Cannot ") + std::string(action) +
                   ": the runtime has no TweenSystem (add it with AddSystem<TweenSystem>())");
    }
    return system;
}

}  // namespace

// Handles can outlive the system, so their records are marked killed: they then read as ended, and
// a routine waiting on one can resume.
TweenSystem::~TweenSystem() {
    for (const auto& record : tweens) {
        if (record->IsRunning())
            record->state = TweenState::Killed;
        record->Release();
    }
}

Tween TweenSystem::Start(Object* target, float duration, detail::TweenApply apply) {
    // A target that is already gone gets no tween at all, as one that goes later ends without a word.
    if (target != nullptr && !target->IsAlive())
        return {};
    std::shared_ptr<detail::TweenRecord> record = spareRecords.Take();
    if (target != nullptr) {
        record->target.Reset(target);
        record->hasTarget = true;
    }
    record->duration = duration;
    record->apply = std::move(apply);
    tweens.push_back(record);
    return Tween(std::move(record));
}

Tween TweenSystem::Rotation(Transform& target, const glm::quat& rotation, float duration) {
    const glm::quat start = target.Rotation();
    const glm::quat end = glm::normalize(rotation);
    // q and -q are the same rotation; interpolating towards the one on start's side is the short way.
    const glm::quat pathEnd = glm::dot(start, end) < 0.0f ? -end : end;
    // The closure holds a plain pointer, so apply may run only after the record's target check, as
    // OnFrameUpdate does it.
    Transform* transform = &target;
    return Start(&target, duration, [transform, start, end, pathEnd](float eased, bool isEnd) {
        // The last write passes `end`, not `pathEnd`, so it has the sign of the requested
        // quaternion even when the path ran towards its negative.
        transform->SetRotation(isEnd ? end : glm::slerp(start, pathEnd, eased));
    });
}

Tween TweenSystem::Scale(Transform& target, const glm::vec3& scale, float duration) {
    const glm::vec3 start = target.LocalScale();
    Transform* transform = &target;
    return Start(&target, duration, [transform, start, scale](float eased, bool isEnd) {
        transform->SetLocalScale(isEnd ? scale : start + (scale - start) * eased);
    });
}

Tween TweenSystem::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    return Start(nullptr, duration, [from, to, onValue = std::move(onValue)](float eased, bool isEnd) {
        if (onValue)
            onValue(isEnd ? to : Lerp(from, to, eased));
    });
}

Tween TweenSystem::Float(Object& target, float from, float to, float duration,
                         std::function<void(float)> onValue) {
    return Start(&target, duration, [from, to, onValue = std::move(onValue)](float eased, bool isEnd) {
        if (onValue)
            onValue(isEnd ? to : Lerp(from, to, eased));
    });
}

Tween TweenSystem::Value(Object& target, std::function<float()> getter, std::function<void(float)> setter,
                         float to, float duration) {
    if (!getter || !setter) {
        Log::Error("Cannot start a value tween: it needs both a getter and a setter");
        return {};
    }
    // Start checks this too, but the getter runs before Start is reached.
    if (!target.IsAlive())
        return {};
    const float from = getter();
    return Start(&target, duration, [from, to, setter = std::move(setter)](float eased, bool isEnd) {
        setter(isEnd ? to : Lerp(from, to, eased));
    });
}

int32_t TweenSystem::KillTweensOf(const Object& target) {
    int32_t killed = 0;
    for (const auto& record : tweens) {
        if (record->IsRunning() && record->hasTarget && record->target.Get() == &target) {
            record->state = TweenState::Killed;
            ++killed;
        }
    }
    // Erasing during an update would shift the entries OnFrameUpdate is indexing and could destroy
    // a callback while it runs. The sweep at the end of that update removes the killed tweens
    // instead.
    if (!isUpdating)
        Sweep();
    return killed;
}

void TweenSystem::KillAll() {
    for (const auto& record : tweens) {
        if (record->IsRunning())
            record->state = TweenState::Killed;
    }
    if (!isUpdating)
        Sweep();
}

// Ended tweens stay listed until the next sweep, so the list's size would count too many.
size_t TweenSystem::RunningCount() const {
    return static_cast<size_t>(std::count_if(tweens.begin(), tweens.end(), [](const auto& record) {
        return record->IsRunning() && !record->IsTargetGone();
    }));
}

void TweenSystem::OnFrameUpdate(float deltaTime) {
    // A frozen clock freezes everything, callbacks too: a per-update callback that eases something
    // towards the tween's value must not creep on while the game stands still.
    if (deltaTime > 0.0f) {
        isUpdating = true;
        // Tweens started by callbacks during this loop land behind `count` and wait for the next frame.
        const size_t count = tweens.size();
        for (size_t i = 0; i < count; ++i) {
            // Copied, not referenced: a callback that starts a tween can make the vector
            // reallocate, which would leave a reference into it dangling.
            const std::shared_ptr<detail::TweenRecord> record = tweens[i];
            auto isStillRunning = [&record] {
                if (record->IsRunning() && record->IsTargetGone())
                    record->state = TweenState::Killed;
                return record->IsRunning();
            };
            if (!isStillRunning())
                continue;
            record->elapsed += deltaTime;
            // A duration of zero or less ends on the first step, which also keeps the division
            // below away from zero.
            const bool isEnd = record->duration <= 0.0f ||
                               record->elapsed + kEndTolerance >= static_cast<double>(record->duration);
            // With a duration of 0.5 and 0.125 elapsed, t is 0.25, which OutQuad turns into
            // 0.4375.
            const float t = isEnd ? 1.0f : static_cast<float>(record->elapsed / record->duration);
            if (record->apply)
                record->apply(EvaluateEase(record->ease, t), isEnd);
            // The write may itself have killed the tween or destroyed its target, so the state is
            // read again before the callback.
            if (!isStillRunning())
                continue;
            if (record->onUpdate)
                record->onUpdate();
            // A kill from inside onUpdate on the last step still counts: the tween stays killed
            // and onComplete is not called.
            if (!isEnd || !isStillRunning())
                continue;
            // Set before the callback, so that onComplete sees a completed tween and a Kill from
            // inside it changes nothing.
            record->state = TweenState::Completed;
            if (record->onComplete)
                record->onComplete();
        }
        isUpdating = false;
    }
    // Also runs when the delta is zero, so tweens killed while the clock is frozen are still
    // removed.
    Sweep();
}

void TweenSystem::OnSceneCleared() {
    // Every target is gone, and plain float tweens call back into components that are gone too.
    KillAll();
}

void TweenSystem::Sweep() {
    std::erase_if(tweens, [this](const std::shared_ptr<detail::TweenRecord>& record) {
        if (record->IsRunning() && record->IsTargetGone())
            record->state = TweenState::Killed;
        if (record->IsRunning())
            return false;
        record->Release();
        spareRecords.Keep(record, [](detail::TweenRecord& spare) { spare = detail::TweenRecord{}; });
        return true;
    });
}

Tween TweenRotation(Transform& target, const glm::quat& rotation, float duration) {
    TweenSystem* system = CurrentTweenSystem("start a tween");
    return system != nullptr ? system->Rotation(target, rotation, duration) : Tween();
}

Tween TweenScale(Transform& target, const glm::vec3& scale, float duration) {
    TweenSystem* system = CurrentTweenSystem("start a tween");
    return system != nullptr ? system->Scale(target, scale, duration) : Tween();
}

Tween TweenScale(Transform& target, float uniformScale, float duration) {
    return TweenScale(target, glm::vec3(uniformScale), duration);
}

Tween TweenFloat(float from, float to, float duration, std::function<void(float)> onValue) {
    TweenSystem* system = CurrentTweenSystem("start a tween");
    return system != nullptr ? system->Float(from, to, duration, std::move(onValue)) : Tween();
}

Tween TweenFloat(Object& target, float from, float to, float duration, std::function<void(float)> onValue) {
    TweenSystem* system = CurrentTweenSystem("start a tween");
    return system != nullptr ? system->Float(target, from, to, duration, std::move(onValue)) : Tween();
}

Tween TweenValue(Object& target, std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration) {
    TweenSystem* system = CurrentTweenSystem("start a tween");
    return system != nullptr ? system->Value(target, std::move(getter), std::move(setter), to, duration)
                             : Tween();
}

int32_t KillTweensOf(const Object& target) {
    TweenSystem* system = CurrentTweenSystem("kill tweens");
    return system != nullptr ? system->KillTweensOf(target) : 0;
}

}  // namespace engine
