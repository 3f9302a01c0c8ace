/*
 * Turns each frame delta into a share of the run through a stored 1 / duration, clamps the running
 * time to 0..1 and evaluates the chosen curve there.
 */
#include "core_extensions/easing/easer.h"

#include <algorithm>

namespace CoreExtensions {

void Easer::SetDuration(float value) {
    duration = value;
    speed = 1.0f / value;
}

void Easer::Init() {
    isInitialized = true;
    speed = 1.0f / duration;
}

// Duration, curve and speed are kept, so the next run needs no new Init.
void Easer::Reset() {
    interpolatedValue = 0.0f;
    time = 0.0f;
}

bool Easer::Update(float deltaTime) {
    if (!isInitialized) {
        isInitialized = true;
        speed = 1.0f / duration;
    }
    time = std::clamp(time + speed * deltaTime, 0.0f, 1.0f);
    interpolatedValue = Easing::Interpolate(time, easeType);
    return time < 1.0f;
}

}  // namespace CoreExtensions
