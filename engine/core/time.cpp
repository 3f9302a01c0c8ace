/*
 * Answers time queries from the active runtime's clock, looked up again on each call, and turns
 * seconds into whole ticks. Times in seconds are computed from the tick counts when asked for. The
 * float form of ToTicks searches for a round tick count within the float's precision, and falls
 * back to the double form, which caps and rounds.
 */
#include "engine/core/time.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/detail/runtime_context.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// About 31 years: far past any frame or wait, and far inside 64 bits of ticks.
constexpr double kMaxSeconds = 1e9;

detail::Clock& Current() {
    return detail::ActiveContext().clock;
}

}  // namespace

float Time::DeltaTime() {
    const detail::Clock& clock = Current();
    return clock.isInPhysicsStep ? kFixedDeltaTime : clock.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Current().unscaledDeltaTime;
}
double Time::GameTime() {
    return ToSeconds(Current().gameTicks);
}
double Time::UnscaledTime() {
    return ToSeconds(Current().unscaledTicks);
}
int64_t Time::GameTicks() {
    return Current().gameTicks;
}
int64_t Time::UnscaledTicks() {
    return Current().unscaledTicks;
}
double Time::GameTimeAfter(float seconds) {
    return ToSeconds(Current().gameTicks + ToTicks(seconds));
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
    return Current().isInPhysicsStep;
}

void Time::SetTimeScale(float scale) {
    // Negated so that NaN, for which every comparison is false, is refused along with negative
    // scales.
    if (!(scale >= 0.0f)) {
        Log::Error("Time scale must be 0 or more; kept " + std::to_string(Current().timeScale));
        return;
    }
    Current().timeScale = scale;
}

int64_t Time::ToTicks(double seconds) {
    // fmin and fmax ignore a NaN operand, so without this test NaN would come out as the cap.
    if (std::isnan(seconds))
        return 0;
    const double capped = std::fmax(-kMaxSeconds, std::fmin(kMaxSeconds, seconds));
    return std::llround(capped * static_cast<double>(kTicksPerSecond));
}

int64_t Time::ToTicks(float seconds) {
    const double value = seconds;
    if (!(std::fabs(value) < kMaxSeconds) || value == 0.0)
        return ToTicks(value);
    // Every time in the float's rounding interval reads back as this float; take the one with the most
    // trailing decimal zeros in ticks, which is where the round seconds and the common frame rates lie.
    const double ticksPerSecond = static_cast<double>(kTicksPerSecond);
    const double below = std::nextafter(seconds, -std::numeric_limits<float>::infinity());
    const double above = std::nextafter(seconds, std::numeric_limits<float>::infinity());
    const double low = (value + below) / 2.0 * ticksPerSecond;
    const double high = (value + above) / 2.0 * ticksPerSecond;
    const double center = value * ticksPerSecond;
    // Coarsest unit first, so the roundest fit wins. 1.0f / 60 is about 30,000,001.56 ticks with
    // bounds near 29,999,999.9 and 30,000,003.2: units 1e9 and 1e8 round to 0, outside them, and
    // 1e7 gives 30,000,000, which fits.
    for (double unit = 1e9; unit >= 10.0; unit /= 10.0) {
        const double candidate = std::round(center / unit) * unit;
        if (candidate >= low && candidate <= high)
            return static_cast<int64_t>(candidate);
    }
    // No multiple of ten lies within the bounds, so the nearest tick is taken.
    return ToTicks(value);
}

}  // namespace engine
