/*
 * Tests how an easer advances its normalised time from 0 to 1 and what it reports on the way. Each
 * Update adds the step divided by the duration, holds the time within 0 and 1, and returns true
 * until the end is reached. Most cases start from a fixture that is already initialised; the
 * others build their own easer to cover defaults, a missing Init and odd settings.
 */
#include "core_extensions/easing/easer.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace CoreExtensions {
namespace {

using EaseType = Easing::EaseType;

// Steps an easer until Update returns false (or a safety limit) and gives back every result in order.
std::vector<bool> RunToEnd(Easer& easer, float deltaTime, int limit = 100) {
    // The closing false is kept in the results, so a caller can check both how many steps ran and
    // that the run ended. If the limit is hit, the last entry is true instead.
    std::vector<bool> results;
    for (int i = 0; i < limit; ++i) {
        results.push_back(easer.Update(deltaTime));
        if (!results.back()) {
            break;
        }
    }
    return results;
}

// Matches steps of 0.05 over a duration of 0.2: each adds a quarter, so the fourth reaches 1 and
// returns false.
const std::vector<bool> kThreeStepsThenDone = {true, true, true, false};

// Set up the way the watcher prepares each look: Reset, Duration, EaseType, Init.
class PreparedEaserTest : public testing::Test {
protected:
    void SetUp() override {
        easer.Reset();
        easer.SetDuration(0.2f);
        easer.SetEaseType(EaseType::QuadraticEaseIn);
        easer.Init();
    }

    Easer easer;
};

TEST_F(PreparedEaserTest, ReportsProgressUntilTheStepThatReachesTheEnd) {
    const float expectedTimes[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(easer.Update(0.05f), step < 3);
        EXPECT_FLOAT_EQ(easer.Time(), expectedTimes[step]);
        EXPECT_FLOAT_EQ(easer.InterpolatedValue(), expectedTimes[step] * expectedTimes[step]);
    }
    // The final step already carries the curve's end value.
    EXPECT_EQ(easer.InterpolatedValue(), 1.0f);
}

// Exact comparisons are used because the time is held at 1, not left at a rounded sum that could
// drift past it.
TEST_F(PreparedEaserTest, StaysAtTheEndAfterTheRun) {
    RunToEnd(easer, 0.05f);
    EXPECT_FALSE(easer.Update(0.05f));
    EXPECT_EQ(easer.Time(), 1.0f);
    EXPECT_EQ(easer.InterpolatedValue(), 1.0f);
}

TEST_F(PreparedEaserTest, StepLongerThanTheDurationEndsAtOnce) {
    EXPECT_FALSE(easer.Update(0.5f));
    EXPECT_EQ(easer.Time(), 1.0f);
    EXPECT_EQ(easer.InterpolatedValue(), 1.0f);
}

TEST_F(PreparedEaserTest, ResetRewindsButKeepsCurveDurationAndSpeed) {
    EXPECT_EQ(RunToEnd(easer, 0.05f), kThreeStepsThenDone);

    easer.Reset();
    EXPECT_EQ(easer.Time(), 0.0f);
    EXPECT_EQ(easer.InterpolatedValue(), 0.0f);
    EXPECT_EQ(easer.EaseType(), EaseType::QuadraticEaseIn);
    EXPECT_FLOAT_EQ(easer.Duration(), 0.2f);

    EXPECT_TRUE(easer.Update(0.05f));
    EXPECT_FLOAT_EQ(easer.InterpolatedValue(), 0.0625f);
    // One step was already taken after the reset, so three remain, and the last of them returns
    // false.
    EXPECT_EQ(RunToEnd(easer, 0.05f), (std::vector<bool>{true, true, false}));
}

// The first step adds 0.05 / 0.2 = 0.25 and the second 0.25 / 1.0 = 0.25, which makes 0.5. At the
// old speed the second step would have added 1.25 and ended the run.
TEST_F(PreparedEaserTest, DurationWrittenMidRunChangesTheSpeedAtOnce) {
    EXPECT_TRUE(easer.Update(0.05f));
    easer.SetDuration(1.0f);
    EXPECT_TRUE(easer.Update(0.25f));
    EXPECT_FLOAT_EQ(easer.Time(), 0.5f);
}

// Being held at 0 does not count as finished: Update still returns true, since only reaching 1
// ends a run.
TEST_F(PreparedEaserTest, NegativeStepStopsAtZero) {
    EXPECT_TRUE(easer.Update(0.05f));
    EXPECT_TRUE(easer.Update(-1.0f));
    EXPECT_EQ(easer.Time(), 0.0f);
    EXPECT_EQ(easer.InterpolatedValue(), 0.0f);
}

TEST(EaserTest, FreshEaserRunsLinearlyOverOneSecond) {
    Easer easer;
    EXPECT_EQ(easer.InterpolatedValue(), 0.0f);
    EXPECT_EQ(easer.Time(), 0.0f);
    EXPECT_EQ(easer.EaseType(), EaseType::Linear);
    // Without Init, the first Update derives the speed from the duration rather than using the initial 0.02.
    EXPECT_TRUE(easer.Update(0.25f));
    EXPECT_FLOAT_EQ(easer.Time(), 0.25f);
    EXPECT_FLOAT_EQ(easer.InterpolatedValue(), 0.25f);
}

// No Init is called here, so the first Update has to pick up the new duration by itself.
TEST(EaserTest, FirstUpdateTakesTheDurationSetBeforeIt) {
    Easer easer;
    easer.SetDuration(0.2f);
    EXPECT_EQ(RunToEnd(easer, 0.05f), kThreeStepsThenDone);
}

// Dividing by a zero duration must not leak infinity or NaN into the time: even a tiny step lands
// exactly on 1.
TEST(EaserTest, ZeroDurationEndsOnTheFirstPositiveStep) {
    Easer easer;
    easer.SetDuration(0.0f);
    easer.Init();
    EXPECT_FALSE(easer.Update(0.001f));
    EXPECT_EQ(easer.Time(), 1.0f);
    EXPECT_EQ(easer.InterpolatedValue(), 1.0f);
}

TEST(EaserTest, UsesTheChosenCurve) {
    Easer easer;
    easer.SetEaseType(EaseType::BackEaseIn);
    easer.Init();
    EXPECT_TRUE(easer.Update(0.5f));
    // The curve is p^3 - p * sin(p * pi), so at 0.5 it gives 0.125 - 0.5 = -0.375. A negative
    // value shows that the result is not clamped to the 0 to 1 range.
    EXPECT_FLOAT_EQ(easer.InterpolatedValue(), -0.375f);
}

TEST(EaserTest, OutOfRangeCurveNumberEasesLinearly) {
    Easer easer;
    easer.SetEaseType(static_cast<EaseType>(99));
    EXPECT_TRUE(easer.Update(0.3f));
    EXPECT_FLOAT_EQ(easer.InterpolatedValue(), 0.3f);
}

}  // namespace
}  // namespace CoreExtensions
