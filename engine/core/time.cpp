/*
 * Keeps one clock state for the whole process, which the accessors read through Current and the
 * two setters here change.
 */
#include "engine/core/time.h"

#include "engine/core/log.h"

namespace engine {

Time::State& Time::Current() {
    static State state;
    return state;
}

float Time::DeltaTime() {
    // The fixed step is returned as it is, without applying timeScale.
    return Current().inPhysicsStep ? kFixedDeltaTime : Current().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Current().unscaledDeltaTime;
}
double Time::GameTime() {
    return Current().gameTime;
}
double Time::UnscaledTime() {
    return Current().unscaledTime;
}
float Time::TimeScale() {
    return Current().timeScale;
}
int32_t Time::TargetFrameRate() {
    return Current().targetFrameRate;
}
void Time::SetTargetFrameRate(int32_t framesPerSecond) {
    Current().targetFrameRate = framesPerSecond;
}
int64_t Time::FrameCount() {
    return Current().frameCount;
}
int64_t Time::PhysicsStepCount() {
    return Current().physicsStepCount;
}
bool Time::InPhysicsStep() {
    return Current().inPhysicsStep;
}

void Time::SetTimeScale(float scale) {
    // Negated so that NaN, which fails every comparison, is refused like a negative scale; 0
    // passes.
    if (!(scale >= 0.0f)) {
        Log::Error("Time scale must be 0 or more; kept " + std::to_string(Current().timeScale));
        return;
    }
    Current().timeScale = scale;
}

}  // namespace engine
