// Easing curves: values at known points, pinned ends, clamping, and no curve running backwards.

#include <gtest/gtest.h>

#include <string>

#include "engine/tween/tween_ease.h"

namespace engine {
namespace {

// Checks the easing function from three sides: exact values from a table, behaviour at and beyond
// the ends of the range, and a fine sweep for backward steps or jumps. The table drives a
// parameterized test, with one curve, input and expected output per entry. The other two tests
// loop over a shared list of curves and name the current one in a trace, so a failure tells which
// curve broke.
struct EasePoint {
    TweenEase ease;
    float t;
    float expected;
};

class EaseAtKnownPoints : public ::testing::TestWithParam<EasePoint> {};

TEST_P(EaseAtKnownPoints, MatchesTheCurve) {
    const EasePoint& point = GetParam();
    EXPECT_NEAR(EvaluateEase(point.ease, point.t), point.expected, 1e-6f)
        << "curve " << static_cast<int>(point.ease) << " at " << point.t;
}

// The values follow from the formulas. Out-sine at 1/3 is sin(30°) = 0.5, out-quad at 0.25 is 1 -
// 0.75² = 0.4375, and in-out cubic at 0.25 is 4 · 0.25³ = 0.0625.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseAtKnownPoints,
    ::testing::Values(
        EasePoint{TweenEase::Linear, 0.3f, 0.3f}, EasePoint{TweenEase::InSine, 0.5f, 0.29289322f},
        EasePoint{TweenEase::OutSine, 0.5f, 0.70710678f}, EasePoint{TweenEase::OutSine, 1.0f / 3.0f, 0.5f},
        EasePoint{TweenEase::InOutSine, 0.25f, 0.14644661f}, EasePoint{TweenEase::InOutSine, 0.5f, 0.5f},
        EasePoint{TweenEase::InOutSine, 0.75f, 0.85355339f}, EasePoint{TweenEase::InQuad, 0.5f, 0.25f},
        EasePoint{TweenEase::OutQuad, 0.5f, 0.75f}, EasePoint{TweenEase::OutQuad, 0.25f, 0.4375f},
        EasePoint{TweenEase::InOutQuad, 0.25f, 0.125f}, EasePoint{TweenEase::InOutQuad, 0.75f, 0.875f},
        EasePoint{TweenEase::InCubic, 0.5f, 0.125f}, EasePoint{TweenEase::OutCubic, 0.5f, 0.875f},
        EasePoint{TweenEase::InOutCubic, 0.25f, 0.0625f}, EasePoint{TweenEase::InOutCubic, 0.75f, 0.9375f}));

// A new curve must be added here by hand, or the two tests below will not cover it.
const TweenEase kEveryCurve[] = {TweenEase::Linear,    TweenEase::InSine,  TweenEase::OutSine,
                                 TweenEase::InOutSine, TweenEase::InQuad,  TweenEase::OutQuad,
                                 TweenEase::InOutQuad, TweenEase::InCubic, TweenEase::OutCubic,
                                 TweenEase::InOutCubic};

TEST(TweenEase, EveryCurveStartsAtZeroEndsAtOneAndClampsOutsideTheRange) {
    for (TweenEase ease : kEveryCurve) {
        SCOPED_TRACE("curve " + std::to_string(static_cast<int>(ease)));
        // The ends are compared exactly, without a tolerance, so rounding inside a curve must not
        // leak into its first or last value.
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f);
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f);
        EXPECT_EQ(EvaluateEase(ease, 3.0f), 1.0f);
    }
}

TEST(TweenEase, NoCurveRunsBackwardsOrJumps) {
    for (TweenEase ease : kEveryCurve) {
        SCOPED_TRACE("curve " + std::to_string(static_cast<int>(ease)));
        float previous = 0.0f;
        // A step is 0.001 of t, so a slope of 3 climbs at most 0.003 per step; the limit of 0.0031
        // leaves a little room for rounding.
        for (int i = 1; i <= 1000; ++i) {
            const float value = EvaluateEase(ease, static_cast<float>(i) / 1000.0f);
            ASSERT_GE(value, previous) << "at step " << i;
            // The steepest of these curves (in-out cubic at its middle) climbs 3 per unit of t.
            ASSERT_LE(value - previous, 0.0031f) << "at step " << i;
            previous = value;
        }
    }
}

}  // namespace
}  // namespace engine
