/*
 * Checks the easing curves both as direct functions and through Interpolate, which picks a curve
 * by its number. One table lists the curves in number order for checks that hold for all of them,
 * and a second holds sample points with expected values for a parameterised test. Further cases
 * pin down the edges: unknown numbers, progress outside 0 to 1, the exact and approximate guards
 * of the exponential curves, overshoot and the joins of the bounce. The last group covers the
 * Interpolate overload that advances a time variable owned by the caller.
 */
#include "core_extensions/easing/easing.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace CoreExtensions {
namespace {

using EaseType = Easing::EaseType;
using Curve = float (*)(float);

// Names a curve three ways at once: for the test name, as the number the dispatcher gets, and as the
// function.
#define CURVE(Name) #Name, EaseType::Name, &Easing::Name

// The members follow the order in which CURVE expands, so the macro can fill the whole struct.
// Reordering them breaks the table.
struct NamedCurve {
    const char* name;
    EaseType type;
    Curve curve;
};

// The position of an entry must equal the number of its curve. A new curve goes at the index of
// its enum value, and the expected count in the next test has to grow with it.
const std::vector<NamedCurve> kAllCurves = {
    {CURVE(Linear)},
    {CURVE(QuadraticEaseIn)},
    {CURVE(QuadraticEaseOut)},
    {CURVE(QuadraticEaseInOut)},
    {CURVE(CubicEaseIn)},
    {CURVE(CubicEaseOut)},
    {CURVE(CubicEaseInOut)},
    {CURVE(QuarticEaseIn)},
    {CURVE(QuarticEaseOut)},
    {CURVE(QuarticEaseInOut)},
    {CURVE(QuinticEaseIn)},
    {CURVE(QuinticEaseOut)},
    {CURVE(QuinticEaseInOut)},
    {CURVE(SineEaseIn)},
    {CURVE(SineEaseOut)},
    {CURVE(SineEaseInOut)},
    {CURVE(CircularEaseIn)},
    {CURVE(CircularEaseOut)},
    {CURVE(CircularEaseInOut)},
    {CURVE(ExponentialEaseIn)},
    {CURVE(ExponentialEaseOut)},
    {CURVE(ExponentialEaseInOut)},
    {CURVE(ElasticEaseIn)},
    {CURVE(ElasticEaseOut)},
    {CURVE(ElasticEaseInOut)},
    {CURVE(BackEaseIn)},
    {CURVE(BackEaseOut)},
    {CURVE(BackEaseInOut)},
    {CURVE(BounceEaseIn)},
    {CURVE(BounceEaseOut)},
    {CURVE(BounceEaseInOut)},
};

// Guards the table that other tests loop over: 31 entries cover the numbers 0 to 30, so a swapped
// or left out curve shows up here by name.
TEST(EasingTest, ListsEveryCurveInNumberOrder) {
    ASSERT_EQ(kAllCurves.size(), 31u);
    for (size_t i = 0; i < kAllCurves.size(); ++i) {
        EXPECT_EQ(static_cast<int32_t>(kAllCurves[i].type), static_cast<int32_t>(i)) << kAllCurves[i].name;
    }
}

// Rounding in single precision moves the ends by a few units in the last place at most.
constexpr float kEndTolerance = 1e-6f;

// The curve itself gets a small tolerance, but Interpolate is compared exactly: it must return the
// very result of the function it picks, so both ends also prove that each number leads to the
// right curve.
TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const NamedCurve& c : kAllCurves) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve(0.0f), 0.0f, kEndTolerance);
        EXPECT_NEAR(c.curve(1.0f), 1.0f, kEndTolerance);
        EXPECT_EQ(Easing::Interpolate(0.0f, c.type), c.curve(0.0f));
        EXPECT_EQ(Easing::Interpolate(1.0f, c.type), c.curve(1.0f));
    }
}

// Begins with the same three members as NamedCurve so that CURVE fits here too, followed by the
// progress to feed in and the value to expect.
struct CurveCase {
    const char* name;
    EaseType type;
    Curve curve;
    float p;
    float expected;
};

// Expected values are the curves' formulas worked out in double precision with the same float constants for
// pi; the float results may differ only by rounding.
const CurveCase kCurveCases[] = {
    {CURVE(Linear), 0.30f, 0.3f},
    {CURVE(Linear), 0.80f, 0.8f},
    {CURVE(QuadraticEaseIn), 0.30f, 0.09f},
    {CURVE(QuadraticEaseIn), 0.80f, 0.64f},
    {CURVE(QuadraticEaseOut), 0.30f, 0.51f},
    {CURVE(QuadraticEaseOut), 0.80f, 0.96f},
    {CURVE(QuadraticEaseInOut), 0.30f, 0.18f},
    {CURVE(QuadraticEaseInOut), 0.80f, 0.92f},
    {CURVE(CubicEaseIn), 0.30f, 0.027f},
    {CURVE(CubicEaseIn), 0.80f, 0.512f},
    {CURVE(CubicEaseOut), 0.30f, 0.657f},
    {CURVE(CubicEaseOut), 0.80f, 0.992f},
    {CURVE(CubicEaseInOut), 0.30f, 0.108f},
    {CURVE(CubicEaseInOut), 0.80f, 0.968f},
    {CURVE(QuarticEaseIn), 0.30f, 0.0081f},
    {CURVE(QuarticEaseIn), 0.80f, 0.4096f},
    {CURVE(QuarticEaseOut), 0.30f, 0.7599f},
    {CURVE(QuarticEaseOut), 0.80f, 0.9984f},
    {CURVE(QuarticEaseInOut), 0.30f, 0.0648f},
    {CURVE(QuarticEaseInOut), 0.80f, 0.9872f},
    {CURVE(QuinticEaseIn), 0.30f, 0.00243f},
    {CURVE(QuinticEaseIn), 0.80f, 0.32768f},
    {CURVE(QuinticEaseOut), 0.30f, 0.83193f},
    {CURVE(QuinticEaseOut), 0.80f, 0.99968f},
    {CURVE(QuinticEaseInOut), 0.30f, 0.03888f},
    {CURVE(QuinticEaseInOut), 0.80f, 0.99488f},
    {CURVE(SineEaseIn), 0.30f, 0.108993462f},
    {CURVE(SineEaseIn), 0.80f, 0.690982997f},
    {CURVE(SineEaseOut), 0.30f, 0.453990511f},
    {CURVE(SineEaseOut), 0.80f, 0.951056527f},
    {CURVE(SineEaseInOut), 0.30f, 0.206107384f},
    {CURVE(SineEaseInOut), 0.80f, 0.904508518f},
    {CURVE(CircularEaseIn), 0.30f, 0.0460607986f},
    {CURVE(CircularEaseIn), 0.80f, 0.4f},
    {CURVE(CircularEaseOut), 0.30f, 0.714142843f},
    {CURVE(CircularEaseOut), 0.80f, 0.979795897f},
    {CURVE(CircularEaseInOut), 0.30f, 0.1f},
    {CURVE(CircularEaseInOut), 0.80f, 0.958257569f},
    {CURVE(ExponentialEaseIn), 0.30f, 0.0078125f},
    {CURVE(ExponentialEaseIn), 0.80f, 0.25f},
    {CURVE(ExponentialEaseOut), 0.30f, 0.875f},
    {CURVE(ExponentialEaseOut), 0.80f, 0.99609375f},
    {CURVE(ExponentialEaseInOut), 0.30f, 0.03125f},
    {CURVE(ExponentialEaseInOut), 0.80f, 0.9921875f},
    {CURVE(ElasticEaseIn), 0.30f, -0.00122214267f},
    {CURVE(ElasticEaseIn), 0.80f, -0.146946424f},
    {CURVE(ElasticEaseOut), 0.30f, 0.87653894f},
    {CURVE(ElasticEaseOut), 0.80f, 1.00316022f},
    {CURVE(ElasticEaseInOut), 0.30f, -0.00965676882f},
    {CURVE(ElasticEaseInOut), 0.80f, 0.992569868f},
    {CURVE(BackEaseIn), 0.30f, -0.215705103f},
    {CURVE(BackEaseIn), 0.80f, 0.0417718434f},
    {CURVE(BackEaseOut), 0.30f, 1.22331187f},
    {CURVE(BackEaseOut), 0.80f, 1.10955705f},
    {CURVE(BackEaseInOut), 0.30f, -0.17731695f},
    {CURVE(BackEaseInOut), 0.80f, 1.15821131f},
    {CURVE(BounceEaseIn), 0.30f, 0.08325f},
    {CURVE(BounceEaseIn), 0.80f, 0.6975f},
    {CURVE(BounceEaseOut), 0.30f, 0.680625f},
    {CURVE(BounceEaseOut), 0.50f, 0.71875f},
    {CURVE(BounceEaseOut), 0.80f, 0.912243767f},
    {CURVE(BounceEaseOut), 0.95f, 0.973f},
    {CURVE(BounceEaseInOut), 0.30f, 0.054f},
    {CURVE(BounceEaseInOut), 0.80f, 0.8635f},
};

class EasingCurveTest : public testing::TestWithParam<CurveCase> {};

// Runs once for each sample row. The first check compares with the formula within rounding; the
// second needs no tolerance, as dispatcher and direct call do the same arithmetic.
TEST_P(EasingCurveTest, MatchesFormulaInsideTheInterval) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.curve(c.p), c.expected, 1e-6f);
    EXPECT_EQ(Easing::Interpolate(c.p, c.type), c.curve(c.p));
}

INSTANTIATE_TEST_SUITE_P(Curves, EasingCurveTest, testing::ValuesIn(kCurveCases),
                         [](const testing::TestParamInfo<CurveCase>& param) {
                             // The index keeps the names unique, because a curve appears in
                             // several rows: the first two become Linear_0 and Linear_1.
                             // GoogleTest rejects duplicate names within a suite.
                             return std::string(param.param.name) + "_" + std::to_string(param.index);
                         });

// 31 is the first number after the last curve, and the integer limits catch a range check that
// overflows or looks at one side only.
TEST(EasingTest, NumbersThatNameNoCurveEaseLinearly) {
    const int32_t numbers[] = {
        31, 32, 1000, -1, -30, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    for (const int32_t number : numbers) {
        SCOPED_TRACE(number);
        // Progress below 0 and above 1 is included to show that the linear fallback returns its
        // input untouched, without clamping.
        for (const float p : {0.0f, 0.3f, 0.8f, 1.0f, -0.5f, 2.0f}) {
            EXPECT_EQ(Easing::Interpolate(p, static_cast<EaseType>(number)), p);
        }
    }
    EXPECT_EQ(Easing::Interpolate(0.3f, EaseType::Linear), 0.3f);
}

// Keeping progress in range is left to the caller: 2 squared gives 4, and -1 cubed gives -1.
TEST(EasingTest, InterpolateDoesNotClampProgress) {
    EXPECT_EQ(Easing::Interpolate(2.0f, EaseType::QuadraticEaseIn), 4.0f);
    EXPECT_EQ(Easing::Interpolate(-1.0f, EaseType::CubicEaseIn), -1.0f);
    EXPECT_EQ(Easing::Interpolate(1.5f, EaseType::Linear), 1.5f);
}

// The curve jumps at its start. Exactly 0 gives 0, while anything just above it gives about
// 0.00098.
TEST(EasingTest, ExponentialEaseInIsExactlyZeroOnlyAtZero) {
    EXPECT_EQ(Easing::ExponentialEaseIn(0.0f), 0.0f);
    // The test against 0 is exact, so even the smallest denormal takes the formula, which starts at 2^-10.
    EXPECT_FLOAT_EQ(Easing::ExponentialEaseIn(std::numeric_limits<float>::denorm_min()), 0.0009765625f);
    EXPECT_FLOAT_EQ(Easing::ExponentialEaseIn(1e-30f), 0.0009765625f);
}

// Unlike the guard at 0 in ExponentialEaseIn, this one is approximate and returns the progress
// itself, not 1. That is why inputs 5e-7 to either side of 1 are expected back unchanged.
TEST(EasingTest, ExponentialEaseOutPassesProgressThroughNearOne) {
    EXPECT_EQ(Easing::ExponentialEaseOut(1.0f), 1.0f);
    const float nearOne = 0.9999995f;
    EXPECT_EQ(Easing::ExponentialEaseOut(nearOne), nearOne);
    const float justBeyond = 1.0000005f;
    EXPECT_EQ(Easing::ExponentialEaseOut(justBeyond), justBeyond);
    // 1e-5 away from 1 is no longer approximately 1: the formula gives about 1 - 2^-10.
    EXPECT_NEAR(Easing::ExponentialEaseOut(0.99999f), 0.99902337f, 1e-6f);
}

TEST(EasingTest, ExponentialEaseInOutGuardsBothEnds) {
    EXPECT_EQ(Easing::ExponentialEaseInOut(0.0f), 0.0f);
    EXPECT_EQ(Easing::ExponentialEaseInOut(1.0f), 1.0f);
    const float denormal = std::numeric_limits<float>::denorm_min();
    // A guarded input comes back as it is, so the result is the denormal and not 0.
    EXPECT_EQ(Easing::ExponentialEaseInOut(denormal), denormal);
    const float nearOne = 0.9999995f;
    EXPECT_EQ(Easing::ExponentialEaseInOut(nearOne), nearOne);
    // Against 0 the comparison accepts only the smallest denormals; an ordinary small number takes the
    // formula.
    EXPECT_FLOAT_EQ(Easing::ExponentialEaseInOut(1e-30f), 0.5f * 0.0009765625f);
    // This is the smallest normal float, already large enough to miss the guard. The formula then
    // gives half of 2^-10, as the first half of the curve is the ease-in scaled by 0.5.
    EXPECT_FLOAT_EQ(Easing::ExponentialEaseInOut(std::numeric_limits<float>::min()), 0.5f * 0.0009765625f);
}

// The ease-out curve mirrors the ease-in one, so it is sampled at 1 - p: BackEaseIn(0.3) is about
// -0.216 and BackEaseOut(0.7) about 1.216. Code that uses these curves has to cope with values
// outside 0 to 1.
TEST(EasingTest, BackAndElasticCurvesOvershootInsideTheInterval) {
    for (const float p : {0.05f, 0.1f, 0.2f, 0.3f}) {
        SCOPED_TRACE(p);
        EXPECT_LT(Easing::BackEaseIn(p), 0.0f);
        EXPECT_GT(Easing::BackEaseOut(1.0f - p), 1.0f);
    }
    EXPECT_LT(Easing::ElasticEaseIn(0.8f), 0.0f);
    EXPECT_GT(Easing::ElasticEaseOut(0.2f), 1.0f);
    EXPECT_LT(Easing::BackEaseInOut(0.2f), 0.0f);
    EXPECT_GT(Easing::BackEaseInOut(0.8f), 1.0f);
}

TEST(EasingTest, BounceEaseOutMeetsOneAtEveryBounce) {
    // Each parabola of the bounce touches 1 at the thresholds 4/11, 8/11 and 9/10 and at the end.
    for (const float p : {4.0f / 11.0f, 8.0f / 11.0f, 0.9f, 1.0f}) {
        SCOPED_TRACE(p);
        // The float just below a threshold belongs to the parabola on its left and the threshold
        // itself may belong to the next one. Checking both shows that neighbouring pieces meet
        // without a jump.
        EXPECT_NEAR(Easing::BounceEaseOut(std::nextafter(p, 0.0f)), 1.0f, 1e-5f);
        EXPECT_NEAR(Easing::BounceEaseOut(p), 1.0f, 1e-5f);
    }
}

// Holds the time that the calls change through their reference. GoogleTest builds a new fixture
// for each test, so it starts at 0 every time.
class InterpolateByReferenceTest : public testing::Test {
protected:
    float currentTime = 0.0f;
};

TEST_F(InterpolateByReferenceTest, AdvancesTheCallersTimeByDeltaOverDuration) {
    EXPECT_FLOAT_EQ(Easing::Interpolate(currentTime, 2.0f, 0.5f, false, EaseType::QuadraticEaseIn), 0.0625f);
    EXPECT_FLOAT_EQ(currentTime, 0.25f);
    EXPECT_FLOAT_EQ(Easing::Interpolate(currentTime, 2.0f, 0.5f, false, EaseType::QuadraticEaseIn), 0.25f);
    EXPECT_FLOAT_EQ(currentTime, 0.5f);
}

TEST_F(InterpolateByReferenceTest, DefaultsToForwardAndLinear) {
    EXPECT_FLOAT_EQ(Easing::Interpolate(currentTime, 4.0f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(currentTime, 0.25f);
}

// 0.9 + 0.5 would be 1.4, but the stored time is held at exactly 1. A further call leaves it
// there, so callers may go on calling after the end.
TEST_F(InterpolateByReferenceTest, StopsAtOneGoingForward) {
    currentTime = 0.9f;
    EXPECT_EQ(Easing::Interpolate(currentTime, 1.0f, 0.5f, false, EaseType::CubicEaseOut), 1.0f);
    EXPECT_EQ(currentTime, 1.0f);
    EXPECT_EQ(Easing::Interpolate(currentTime, 1.0f, 0.5f), 1.0f);
    EXPECT_EQ(currentTime, 1.0f);
}

// Each call takes off 0.2 / 0.5 = 0.4: from 1 to 0.6, to 0.2, then to 0 instead of -0.2, where it
// stays. Reverse lowers the time and still evaluates the same curve at it; the curve itself is not
// flipped.
TEST_F(InterpolateByReferenceTest, ReverseWalksDownAndStopsAtZero) {
    currentTime = 1.0f;
    const float steps[] = {0.6f, 0.2f, 0.0f, 0.0f};
    for (const float expected : steps) {
        const float value = Easing::Interpolate(currentTime, 0.5f, 0.2f, true, EaseType::QuadraticEaseIn);
        EXPECT_NEAR(currentTime, expected, 1e-6f);
        EXPECT_EQ(value, Easing::QuadraticEaseIn(currentTime));
    }
    EXPECT_EQ(currentTime, 0.0f);
}

}  // namespace
}  // namespace CoreExtensions
