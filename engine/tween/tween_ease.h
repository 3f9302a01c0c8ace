#pragma once
// The easing curves of the tweening layer: each maps linear progress in [0, 1] to eased progress, 0 at
// the start and exactly 1 at the end. Component fields that pick a curve hold a TweenEase.

#include <cstdint>

namespace engine {

enum class TweenEase : int32_t {
    Linear = 0,
    InSine = 1,
    OutSine = 2,
    InOutSine = 3,
    InQuad = 4,
    OutQuad = 5,
    InOutQuad = 6,
    InCubic = 7,
    OutCubic = 8,
    InOutCubic = 9,
};

// A tween that is given no curve uses this one: quick off the mark and settling softly, which suits
// the turns and fades it mostly drives.
inline constexpr TweenEase kDefaultTweenEase = TweenEase::OutQuad;

// Eased progress for linear progress `t`; `t` is clamped to [0, 1], and an unknown curve reads as linear.
float EvaluateEase(TweenEase ease, float t);

}  // namespace engine
