/*
 * Recomputes the scale each frame from the time since activation instead of adding up steps, so
 * uneven frames cannot make the breath drift.
 */
#include "game/presentation/pulse.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "core_extensions/easing/easing.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

void Pulse::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("peakScale", peakScale);
    visitor.Field("period", period);
}

void Pulse::OnActivated() {
    shownSince = engine::Time::UnscaledTime();
    GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void Pulse::OnFrame() {
    const float scale = ScaleAt(engine::Time::UnscaledTime() - shownSince);
    GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

float Pulse::ScaleAt(double seconds) const {
    // A zero, negative or NaN period rests at scale 1, which also keeps the fmod and the division
    // below from a zero divisor.
    if (!(period > 0.0f) || !std::isfinite(seconds))
        return 1.0f;
    // Out in the first half of the period, back in the second, eased at both ends.
    const double phase = std::fmod(std::max(seconds, 0.0), static_cast<double>(period)) / period;
    // With a period of 1 and a peak of 1.1, both 0.25 s and 0.75 s give 0.5 here and a scale of
    // 1.05.
    const float half = static_cast<float>(phase < 0.5 ? phase * 2.0 : 2.0 - phase * 2.0);
    const float eased = CoreExtensions::Easing::Interpolate(half, CoreExtensions::Easing::EaseType::SineEaseInOut);
    return 1.0f + (peakScale - 1.0f) * eased;
}

}  // namespace game
