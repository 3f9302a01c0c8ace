// The clocks in whole ticks: a long headless run keeps exactly 50 physics steps per second and exact game
// time; float deltas read as the round times they stand for; real deltas, time scale and hitches; waits and
// delayed destroys land on the frame their time is reached.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Ten million frames at 1/60 s are over 46 hours of game time, long enough for a tiny error per
// frame to show. Whole seconds are compared because 60 frames and 50 steps of 0.02 s end together
// there.
TEST(ClockTest, TenMillionHeadlessFramesKeepFiftyStepsPerSecondAndExactGameTime) {
    constexpr int64_t kFrames = 10'000'000;
    Harness harness;
    const detail::Clock& clock = harness.GetRuntime().GameClock();
    int64_t wrongSeconds = 0;
    std::string firstWrong;
    for (int64_t frame = 1; frame <= kFrames; ++frame) {
        harness.Advance();
        if (frame % 60 != 0)
            continue;
        const int64_t seconds = frame / 60;
        const double gameTime = Time::ToSeconds(clock.gameTicks);
        const double expected = static_cast<double>(frame) / 60.0;
        if (clock.physicsStepCount != 50 * seconds || std::fabs(gameTime - expected) > 1e-6) {
            // Only the first mismatch is described, since a drifting clock could produce up to
            // 166,666 of them.
            if (wrongSeconds++ == 0) {
                firstWrong = "at " + std::to_string(seconds) +
                             " s: " + std::to_string(clock.physicsStepCount) + " steps, game time " +
                             std::to_string(gameTime);
            }
        }
    }
    EXPECT_EQ(wrongSeconds, 0) << firstWrong;
    // The facades read the same clock.
    EXPECT_EQ(Time::FrameCount(), kFrames);
    EXPECT_NEAR(Time::GameTime(), static_cast<double>(kFrames) / 60.0, 1e-6);
    EXPECT_NEAR(Time::UnscaledTime(), static_cast<double>(kFrames) / 60.0, 1e-6);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 60.0f);
}

TEST(ClockTest, SixHundredFramesAreTenSeconds) {
    Harness harness;
    harness.Advance(600);
    EXPECT_EQ(Time::GameTime(), 10.0);
    EXPECT_EQ(std::to_string(Time::GameTime()), "10.000000");
    EXPECT_EQ(Time::PhysicsStepCount(), 500);
}

// 1.0f / 60.0f is only the nearest float to a sixtieth. Taken literally, its error would add up
// frame by frame, so ToTicks has to give the tick count of the round time, for negative times as
// well.
TEST(ClockTest, AFloatStandsForTheRoundTimeItHolds) {
    struct Case {
        float seconds;
        int64_t ticks;
    };
    const int64_t second = Time::kTicksPerSecond;
    const std::vector<Case> cases = {
        {0.02f, second / 50},          {1.0f / 60.0f, second / 60},
        {1.0f / 30.0f, second / 30},   {1.0f / 144.0f, second / 144},
        {1.0f / 240.0f, second / 240}, {0.1f, second / 10},
        {0.05f, second / 20},          {2.5f, second * 5 / 2},
        {-0.02f, -second / 50},        {0.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Time::ToTicks(c.seconds), c.ticks) << c.seconds;
    // Any other float moves by less than its rounding step: it reads back as itself.
    for (const float wall : {0.0173519f, 0.0166012f, 0.0333987f, 1e-7f, 123.456f}) {
        const int64_t ticks = Time::ToTicks(wall);
        EXPECT_EQ(static_cast<float>(Time::ToSeconds(ticks)), wall) << wall;
    }
    // Converting NaN or an out-of-range number straight to int64_t is undefined in C++, so both
    // need a set result. NaN becomes 0, and 1e30 gives the same ticks as 1e9, so the cap is
    // reached by then.
    EXPECT_EQ(Time::ToTicks(std::nan("")), 0);
    EXPECT_EQ(Time::ToTicks(1e30), Time::ToTicks(1e9)) << "capped, not overflowed";
}

// 0.02f is slightly less than 0.02, so read literally the first frame would fall short of a step
// and give none.
TEST(ClockTest, FloatFramesOfAStepGiveOneStepEachForever) {
    Harness harness;
    for (int frame = 0; frame < 20'000; ++frame)
        harness.GetRuntime().Frame(0.02f);
    EXPECT_EQ(Time::PhysicsStepCount(), 20'000);
    EXPECT_EQ(Time::GameTime(), 400.0);
}

// The longest delta, 0.0333 s, plus a remainder below one step makes at most 2 steps. That is
// under the limit of eight, so no time is dropped and the plain sum stays a valid reference.
TEST(ClockTest, RealDeltasAddUpAndStepOnWholeStepsOnly) {
    Harness harness;
    // Uneven frame times, as a wall clock gives them.
    const std::vector<double> deltas = {0.013, 0.021, 0.0171, 0.0333, 0.0089, 0.019};
    double total = 0.0;
    for (int frame = 0; frame < 60'000; ++frame) {
        const double delta = deltas[static_cast<size_t>(frame) % deltas.size()];
        harness.GetRuntime().Frame(delta);
        total += delta;
        // 997 leaves remainder 1 when divided by 6, so the samples move through all six places of
        // the delta pattern.
        if (frame % 997 == 0) {
            ASSERT_NEAR(Time::GameTime(), total, 1e-9);
            // The 1e-9 keeps a total that is a whole number of steps from being floored to one
            // less when the division lands just under it.
            ASSERT_EQ(Time::PhysicsStepCount(), static_cast<int64_t>(std::floor(total / 0.02 + 1e-9)));
        }
    }
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.019f);
}

// 60 frames are 1 s of real time and 0.5 s at half scale, hence 25 steps. At scale 0 the unscaled
// clock still moves on while the game clock stands.
TEST(ClockTest, TimeScaleScalesTheGameClockAndItsSteps) {
    Harness harness;
    Time::SetTimeScale(0.5f);
    harness.Advance(60);
    EXPECT_EQ(Time::GameTime(), 0.5);
    EXPECT_EQ(Time::UnscaledTime(), 1.0);
    EXPECT_EQ(Time::PhysicsStepCount(), 25);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 120.0f);
    Time::SetTimeScale(0.0f);
    harness.Advance(60);
    EXPECT_EQ(Time::GameTime(), 0.5) << "frozen";
    EXPECT_EQ(Time::PhysicsStepCount(), 25);
    EXPECT_EQ(Time::UnscaledTime(), 2.0);
}

// 1 s holds 50 steps, of which 8 run and 42 are dropped. None of them may linger: the next step
// needs a full 0.02 s, which two frames of 0.01 s supply.
TEST(ClockTest, AHitchTakesAtMostEightStepsAndDropsTheRest) {
    Harness harness;
    harness.GetRuntime().Frame(1.0);
    EXPECT_EQ(Time::PhysicsStepCount(), 8);
    EXPECT_EQ(Time::GameTime(), 1.0) << "the clock keeps the full time";
    harness.GetRuntime().Frame(0.01);
    EXPECT_EQ(Time::PhysicsStepCount(), 8) << "the dropped time is not replayed";
    harness.GetRuntime().Frame(0.01);
    EXPECT_EQ(Time::PhysicsStepCount(), 9);
}

// Waits a given time from the frame it is started in, and notes the frame it resumes in.
class Waiter : public Component {
    ENGINE_COMPONENT("Waiter")
public:
    // -1 means not resumed yet.
    int64_t resumedFrame = -1;
    Waiter() {
        RegisterRoutine("WaitRoutine", [this](float seconds) { return WaitRoutine(seconds); });
    }
    Routine WaitRoutine(float seconds) {
        co_await Wait::Seconds(seconds);
        resumedFrame = Time::FrameCount();
    }
};

TEST(ClockTest, WaitsAndDelayedDestroysAreDueOnTheFrameTheirTimeIsReached) {
    struct Case {
        int64_t startFrame;
        float seconds;
        int64_t dueFrame;
    };
    // At 1/60 s a frame: 0.05 + 0.1 is 0.15 s, frame 9, though 0.05 + 0.1 in double lies past 0.15.
    const std::vector<Case> cases = {{3, 0.1f, 9}, {30, 0.5f, 60}, {7, 0.2f, 19}, {1, 1.0f / 60.0f, 2}};
    for (const Case& c : cases) {
        Harness harness;
        Waiter* waiter = harness.GetScene().CreateObject("Waiter").AddComponent<Waiter>();
        GameObject& doomed = harness.GetScene().CreateObject("Doomed");
        // The handle reads false once the object is gone, which the plain reference could not
        // tell.
        const Handle<GameObject> doomedHandle(&doomed);
        harness.Advance(c.startFrame);
        waiter->StartRoutine("WaitRoutine", c.seconds);
        harness.GetScene().Destroy(&doomed, c.seconds);
        // Stops one frame before the due one: from 3 to 9 that is 5 frames, ending on frame 8.
        // From 1 to 2 it advances by 0.
        harness.Advance(c.dueFrame - c.startFrame - 1);
        EXPECT_EQ(waiter->resumedFrame, -1) << c.seconds;
        EXPECT_TRUE(doomedHandle) << c.seconds;
        harness.Advance();
        EXPECT_EQ(waiter->resumedFrame, c.dueFrame) << c.seconds;
        EXPECT_FALSE(doomedHandle) << c.seconds;
    }
}

TEST(ClockTest, AdvanceSecondsRunsWholeFramesAndRefusesAZeroDelta) {
    Harness harness;
    harness.AdvanceSeconds(0.1f);
    EXPECT_EQ(Time::FrameCount(), 6);
    // This must be exactly 20 frames: the rounding in 1.0 / 3.0 must not add another.
    harness.AdvanceSeconds(1.0 / 3.0);
    EXPECT_EQ(Time::FrameCount(), 26);
    harness.AdvanceSeconds(0.001f);
    EXPECT_EQ(Time::FrameCount(), 27) << "at least the time asked: one whole frame";

    // With no time per frame the requested second would never be reached, so the call has to
    // report an error and return without running a frame.
    harness.GetRuntime().SetHeadlessDelta(0.0f);
    LogCapture log;
    harness.AdvanceSeconds(1.0f);
    EXPECT_EQ(Time::FrameCount(), 27);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "Harness: cannot advance by time with a headless delta of 0.000000 s"});
}

}  // namespace
}  // namespace engine
