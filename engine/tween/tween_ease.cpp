/*
 * Maps linear progress to eased progress with closed-form sine, quadratic and cubic curves,
 * leaving it to the caller to stretch the result over its own range.
 */
#include "engine/tween/tween_ease.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

// The first test is negated so that a NaN progress also gives 0; t <= 0 would let it through.
float EvaluateEase(TweenEase ease, float t) {
    // The ends are pinned, so no curve's rounding can leave a tween short of its target.
    if (!(t > 0.0f))
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    constexpr float kHalfPi = glm::half_pi<float>();
    constexpr float kPi = glm::pi<float>();
    switch (ease) {
        case TweenEase::Linear:
            return t;
        case TweenEase::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case TweenEase::OutSine:
            return std::sin(t * kHalfPi);
        case TweenEase::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case TweenEase::InQuad:
            return t * t;
        case TweenEase::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case TweenEase::InOutQuad: {
            if (t < 0.5f)
                return 2.0f * t * t;
            // The second half mirrors the first: t = 0.75 gives u = 0.5 and 0.875, as t = 0.25
            // gives 0.125.
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * 0.5f;
        }
        case TweenEase::InCubic:
            return t * t * t;
        case TweenEase::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case TweenEase::InOutCubic: {
            if (t < 0.5f)
                return 4.0f * t * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u * 0.5f;
        }
    }
    // Reached only by a value outside the enum.
    return t;
}

}  // namespace engine
