// Frame pacing on a made-up clock: frames start one period apart, a late frame restarts the schedule
// instead of making the next ones hurry, and no target means no waiting.

#include <gtest/gtest.h>

#include "engine/platform/sdl/frame_pacer.h"

namespace engine {
namespace {

class Pacing : public ::testing::Test {
protected:
    double now = 0.0;
    std::vector<double> waits;
    FramePacer pacer{[this] { return now; },
                     [this](double seconds) {
                         waits.push_back(seconds);
                         now += seconds;
                     }};

    // A frame that takes `work` seconds, then the pacer's wait.
    void Frame(double work, int32_t target = 50) {
        now += work;
        pacer.EndFrame(target);
    }
};

TEST_F(Pacing, QuickFramesWaitOutTheRestOfTheirPeriod) {
    Frame(0.005);  // the first frame sets the schedule
    Frame(0.005);
    Frame(0.012);
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_NEAR(waits[0], 0.015, 1e-9);
    EXPECT_NEAR(waits[1], 0.008, 1e-9);
    EXPECT_NEAR(now, 0.005 + 0.02 + 0.02, 1e-9);
}

TEST_F(Pacing, ALateFrameRestartsTheScheduleWithoutHurryingTheNextOnes) {
    Frame(0.005);
    Frame(0.09);  // a stall of several periods
    EXPECT_TRUE(waits.empty());
    Frame(0.005);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_NEAR(waits[0], 0.015, 1e-9);
}

TEST_F(Pacing, ASlightlyLateFrameIsCaughtUpByTheNext) {
    Frame(0.005);
    Frame(0.025);  // 0.005 s past its start
    EXPECT_TRUE(waits.empty());
    Frame(0.005);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_NEAR(waits[0], 0.01, 1e-9);
}

TEST_F(Pacing, WithoutATargetNothingWaits) {
    for (int i = 0; i < 5; ++i)
        Frame(0.001, 0);
    Frame(0.001, -1);
    EXPECT_TRUE(waits.empty());
}

TEST_F(Pacing, TheDeltaIsTheTimeBetweenMeasures) {
    EXPECT_EQ(pacer.MeasureDelta(), 0.0);
    now += 0.016;
    EXPECT_NEAR(pacer.MeasureDelta(), 0.016, 1e-12);
    now += 0.034;
    EXPECT_NEAR(pacer.MeasureDelta(), 0.034, 1e-12);
}

}  // namespace
}  // namespace engine
