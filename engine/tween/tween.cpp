#include "engine/tween/tween.h"

#include "engine/tween/detail/tween_record.h"

namespace engine {

bool Tween::IsRunning() const {
    return record != nullptr && record->IsRunning() && !record->IsTargetGone();
}

bool Tween::IsCompleted() const {
    return record != nullptr && record->state == TweenState::Completed;
}

TweenState Tween::State() const {
    if (record == nullptr)
        return TweenState::Killed;
    // A destroyed target ends the tween at once, even before the system next looks at it.
    if (record->IsRunning() && record->IsTargetGone())
        return TweenState::Killed;
    return record->state;
}

Tween Tween::SetEase(TweenEase ease) const {
    if (IsRunning())
        record->ease = ease;
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    if (IsRunning())
        record->onUpdate = std::move(callback);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (IsRunning())
        record->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill() const {
    // Only marked here: the system drops the callbacks at a safe point, as this may run inside one.
    if (record != nullptr && record->IsRunning())
        record->state = TweenState::Killed;
}

Wait Tween::WaitForCompletion() const {
    // The record is held by the wait itself; a function capturing the handle would allocate.
    return Wait::Until(record, [](const void* subject) {
        const auto* waited = static_cast<const detail::TweenRecord*>(subject);
        return !(waited != nullptr && waited->IsRunning() && !waited->IsTargetGone());
    });
}

float Tween::Duration() const {
    return record != nullptr ? record->duration : 0.0f;
}

float Tween::Elapsed() const {
    return record != nullptr ? static_cast<float>(record->elapsed) : 0.0f;
}

TweenEase Tween::Ease() const {
    return record != nullptr ? record->ease : kDefaultTweenEase;
}

Object* Tween::Target() const {
    return record != nullptr ? record->target.Get() : nullptr;
}

}  // namespace engine
