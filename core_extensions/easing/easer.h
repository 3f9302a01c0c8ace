#pragma once

#include "core_extensions/easing/easing.h"

namespace CoreExtensions {

// Drives one easing curve over a duration: each Update advances the normalised time by a frame delta and
// leaves the eased value in InterpolatedValue. Reset rewinds it so the same easer serves run after run.
class Easer {
public:
    Easer() = default;

    float InterpolatedValue() const { return interpolatedValue; }

    Easing::EaseType EaseType() const { return easeType; }
    void SetEaseType(Easing::EaseType value) { easeType = value; }

    float Duration() const { return duration; }
    // Takes effect at once, also in the middle of a run.
    void SetDuration(float value);

    float Time() const { return time; }

    void Init();
    void Reset();

    // Returns true while the run is still in progress; the step that reaches the end returns false with
    // InterpolatedValue already at the curve's end value.
    bool Update(float deltaTime);

private:
    float interpolatedValue = 0.0f;
    float time = 0.0f;
    float duration = 1.0f;
    Easing::EaseType easeType = Easing::EaseType::Linear;
    // Never used as is: Init, the first Update or a Duration write replaces it with 1 / duration.
    float speed = 0.02f;
    bool isInitialized = false;
};

}  // namespace CoreExtensions
