#pragma once
// Checks a value sampled once per frame against an easing curve. The frame in which a tween takes its
// first step depends on when in the frame it was started, so the samples are matched with the curve at
// the best of a few whole-frame offsets; a wrong curve misses at every offset by far more than the
// tolerance, mid-ease as much as anywhere.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/tween_ease.h"

namespace game::testing {

// The curves of the tweening library, written from their textbook definitions.
inline float TextbookEase(engine::TweenEase ease, float t) {
    constexpr float kPi = 3.14159265358979f;
    switch (ease) {
        case engine::TweenEase::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case engine::TweenEase::OutSine:
            return std::sin(t * kPi / 2.0f);
        case engine::TweenEase::InOutSine:
            return 0.5f * (1.0f - std::cos(t * kPi));
        case engine::TweenEase::InQuad:
            return t * t;
        case engine::TweenEase::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case engine::TweenEase::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        default:
            return t;
    }
}

inline const char* EaseName(engine::TweenEase ease) {
    switch (ease) {
        case engine::TweenEase::Linear:
            return "Linear";
        case engine::TweenEase::InSine:
            return "InSine";
        case engine::TweenEase::OutSine:
            return "OutSine";
        case engine::TweenEase::InOutSine:
            return "InOutSine";
        case engine::TweenEase::InQuad:
            return "InQuad";
        case engine::TweenEase::OutQuad:
            return "OutQuad";
        case engine::TweenEase::InOutCubic:
            return "InOutCubic";
        default:
            return "Other";
    }
}

// The angle between two rotations, in degrees.
inline float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    const float dot = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(dot));
}

// `progress[k]` is the eased progress (0 to 1) read after frame k + 1 of the tween's frames, each `frame`
// seconds long, of a tween lasting `duration`. The largest miss at the best offset of -1 to 4 frames: a
// slow start keeps the first frames below MidEase's threshold.
inline float WorstMissAtBestOffset(const std::vector<float>& progress, engine::TweenEase ease, float frame,
                                   float duration) {
    float best = std::numeric_limits<float>::infinity();
    for (int offset = -1; offset <= 4; ++offset) {
        float worst = 0.0f;
        for (size_t k = 0; k < progress.size(); ++k) {
            const float t = std::clamp(
                (static_cast<float>(k) + static_cast<float>(offset)) * frame / duration, 0.0f, 1.0f);
            worst = std::max(worst, std::abs(progress[k] - TextbookEase(ease, t)));
        }
        best = std::min(best, worst);
    }
    return best;
}

// The samples strictly between the start and the end of the move: the frames mid-ease.
inline std::vector<float> MidEase(const std::vector<float>& progress) {
    std::vector<float> middle;
    for (const float value : progress) {
        if (value > 1e-4f && value < 1.0f - 1e-4f)
            middle.push_back(value);
    }
    return middle;
}

}  // namespace game::testing

namespace engine {
// Test names and failure lines name the curve.
inline void PrintTo(TweenEase ease, std::ostream* out) {
    *out << game::testing::EaseName(ease);
}
}  // namespace engine
