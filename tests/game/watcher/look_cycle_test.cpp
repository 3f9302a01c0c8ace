// The watcher's wait-and-look cycle: random waits drawn from the seed, the animation of the turn, the
// poses of a look frame by frame (the blend parameter, the eyes' yaw and the cone's half-angle under each
// pose's easing), overshooting curves held inside the poses, and what the turn back does to the eyes and
// the cone. One frame is one physics step of 0.02 s here.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"
#include "tests/game/watcher/watcher_scene.h"

namespace game::testing {
namespace {

using Ease = CoreExtensions::Easing::EaseType;

class LookCycleTest : public WatcherScene {
protected:
    struct Sample {
        float lookValue = 0.0f;
        float eyesYaw = 0.0f;    // local, degrees
        float coneAngle = 0.0f;  // degrees
    };
    Sample Now() { return {LookValue(), EyesLocalYaw(), cone->rayAngle}; }
    // From the first frame of detection on, one sample per frame.
    std::vector<Sample> SampleLook(int frames) {
        std::vector<Sample> samples;
        StepUntilDetecting();
        samples.push_back(Now());
        for (int i = 1; i < frames; ++i) {
            Steps(1);
            samples.push_back(Now());
        }
        return samples;
    }
};

struct WaitCase {
    const char* name;
    uint64_t seed;
};
class LookCycleWaitTest : public LookCycleTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(LookCycleWaitTest, EachWaitIsDrawnAfreshAfterTheLookBeforeAndEachLookDrawsItsSequence) {
    // A short sequence of one pose and a long one of three; each pose takes 8 frames (2 running, the
    // last step, 5 frames of hold) and the rest of a look 10 (5 + 1 each way).
    Make({}, {{"checkSequenceFrequency", {{"min", 1.0}, {"max", 3.0}}},
              {"lookSetChangeDelay", 0.1},
              {"lookAroundSets",
               {Pack({Pose(0.5f, 40.0f, 0.05f)}),
                Pack({Pose(0.5f, 40.0f, 0.05f), Pose(-0.5f, 40.0f, 0.05f), Pose(0.0f, 60.0f, 0.05f)})}}});
    constexpr int kLooks = 3;
    // The draws the cycle must make, in its order: a wait, then the sequence of the look after it.
    engine::Random::Seed(GetParam().seed);
    std::vector<float> waits;
    std::vector<int32_t> packs;
    for (int k = 0; k < kLooks; ++k) {
        waits.push_back(engine::Random::Range(1.0f, 3.0f));
        packs.push_back(engine::Random::Range(0, 2));
    }
    engine::Random::Seed(GetParam().seed);
    looker->StartPatrol();

    double waitFrom = engine::Time::GameTime();
    int64_t lookFrom = 0;
    bool wasWarned = false;
    int look = 0;
    for (int frame = 0; frame < 60 * 20 && look < kLooks; ++frame) {
        Steps(1);
        const bool isWarned = warning->ActiveSelf();
        if (isWarned && !wasWarned) {
            SCOPED_TRACE(look);
            const double waited = engine::Time::GameTime() - waitFrom;
            EXPECT_GE(waited, waits[static_cast<size_t>(look)] - 1e-5);
            EXPECT_LE(waited, waits[static_cast<size_t>(look)] + 0.02 + 1e-5);
            lookFrom = engine::Time::FrameCount();
        }
        if (!isWarned && wasWarned) {
            SCOPED_TRACE(look);
            const int64_t frames = engine::Time::FrameCount() - lookFrom;
            EXPECT_EQ(frames, packs[static_cast<size_t>(look)] == 0 ? 18 : 34);
            waitFrom = engine::Time::GameTime();
            ++look;
        }
        wasWarned = isWarned;
    }
    EXPECT_EQ(look, kLooks);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LookCycleWaitTest,
                         ::testing::Values(WaitCase{"Seed3", 3}, WaitCase{"Seed11", 11},
                                           WaitCase{"Seed42", 42}, WaitCase{"Seed2024", 2024}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookCycleTest, ALookBeginsByTellingTheUiFadingToTheTurnAndThenPlaysTheLookAroundAtOnce) {
    Make({}, {{"animationFadeDuration", 0.25}});
    engine::SettingsStore& settings = harness.GetRuntime().Settings();
    looker->StartPatrol();
    while (!warning->ActiveSelf())
        Steps(1);
    EXPECT_EQ(settings.GetString("TutorialPlayed", "false"), "true") << "the stop hint's first look";
    const engine::Animator& body = *looker->animator;
    EXPECT_EQ(body.NextStateInfo().name, "TurnFront");
    EXPECT_NEAR(body.TransitionDuration() / body.CurrentStateInfo().length, 0.25f, 1e-4f);
    StepUntilDetecting();
    EXPECT_EQ(body.CurrentStateInfo().name, "LookAround");
    EXPECT_FALSE(body.IsInTransition());
}

struct PoseCase {
    const char* name;
    std::vector<nlohmann::json> poses;
    // One row per frame from the first frame of detection on: blend parameter, eyes' yaw, cone angle.
    std::vector<std::array<float, 3>> rows;
};
class LookCyclePoseTest : public LookCycleTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(LookCyclePoseTest, EachPoseEasesTheGazeAndTheConeThenHoldsThemForTheDelayAndAFrame) {
    const PoseCase& c = GetParam();
    Make({}, {{"lookSetChangeDelay", 0.1}, {"lookAroundSets", {Pack(c.poses)}}});
    looker->StartPatrol();
    const auto samples = SampleLook(static_cast<int>(c.rows.size()));
    for (size_t i = 0; i < c.rows.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_NEAR(samples[i].lookValue, c.rows[i][0], 1e-3f);
        EXPECT_NEAR(samples[i].eyesYaw, c.rows[i][1], 1e-2f);
        EXPECT_NEAR(samples[i].coneAngle, c.rows[i][2], 1e-2f);
    }
}

// The first pose, linear from 0 to 1 over 0.09 s (4.5 frames), with the cone from its resting 60 to 20
// degrees; its last step jumps the parameter to 1 and leaves the eyes and the cone where they were.
const std::vector<std::array<float, 3>> kFirstPose = {
    {0.2222f, 20.0f, 51.111f},
    {0.4444f, 40.0f, 42.222f},
    {0.6667f, 60.0f, 33.333f},
    {0.8889f, 80.0f, 24.444f},
    {1.0f, 80.0f, 24.444f},  // the last step, then 0.1 s of hold and one more
                             // frame
    {1.0f, 80.0f, 24.444f},
    {1.0f, 80.0f, 24.444f},
    {1.0f, 80.0f, 24.444f},
    {1.0f, 80.0f, 24.444f},
    {1.0f, 80.0f, 24.444f},
};
std::vector<std::array<float, 3>> Then(std::vector<std::array<float, 3>> rows,
                                       const std::vector<std::array<float, 3>>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Sequences, LookCyclePoseTest,
                         ::testing::Values(
                             // The second pose eases in (quadratic) from where the first left the parameter
                             // (1) and the cone (24.444) to -0.5 and 40 over 0.13 s (6.5 frames).
                             PoseCase{
                                 "ALinearPoseThenAnEasedOne",
                                 {Pose(1.0f, 20.0f, 0.09f), Pose(-0.5f, 40.0f, 0.13f, Ease::QuadraticEaseIn)},
                                 Then(kFirstPose, {{0.9645f, 86.805f, 24.813f},
                                                   {0.8580f, 77.219f, 25.917f},
                                                   {0.6805f, 61.243f, 27.758f},
                                                   {0.4320f, 38.876f, 30.335f},
                                                   {0.1124f, 10.118f, 33.649f},
                                                   {-0.2781f, -25.030f, 37.699f},
                                                   {-0.5f, -25.030f, 37.699f},
                                                   {-0.5f, -25.030f, 37.699f},
                                                   {-0.5f, -25.030f, 37.699f},
                                                   {-0.5f, -25.030f, 37.699f},
                                                   {-0.5f, -25.030f, 37.699f},
                                                   {-0.5f, -25.030f, 37.699f}})},
                             // Too short for one frame: the parameter jumps, the eyes and the cone stay as
                             // the first pose left them.
                             PoseCase{"APoseTooShortForAFrame",
                                      {Pose(1.0f, 20.0f, 0.09f), Pose(0.3f, 50.0f, 0.01f)},
                                      Then(kFirstPose, {{0.3f, 80.0f, 24.444f}, {0.3f, 80.0f, 24.444f}})}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CurveCase {
    const char* name;
    Ease ease;
};
class LookCycleOvershootTest : public LookCycleTest, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(LookCycleOvershootTest, OvershootingCurvesAreCutAtThePoses) {
    // From 0 to 1 and from 60 to 20 degrees over 0.5 s: 24 running frames.
    Make({}, {{"lookAroundSets", {Pack({Pose(1.0f, 20.0f, 0.5f, GetParam().ease)})}}});
    looker->StartPatrol();
    const auto samples = SampleLook(24);
    bool isCut = false;
    for (const Sample& sample : samples) {
        EXPECT_GE(sample.lookValue, 0.0f);
        EXPECT_LE(sample.lookValue, 1.0f);
        EXPECT_GE(sample.eyesYaw, -1e-3f);
        EXPECT_LE(sample.eyesYaw, 90.0f + 1e-3f);
        EXPECT_GE(sample.coneAngle, 20.0f);
        EXPECT_LE(sample.coneAngle, 60.0f);
        isCut = isCut || sample.lookValue == 0.0f || sample.lookValue == 1.0f;
    }
    EXPECT_TRUE(isCut) << "the curve left the poses somewhere on the way and was held at one";
}

INSTANTIATE_TEST_SUITE_P(Curves, LookCycleOvershootTest,
                         ::testing::Values(CurveCase{"BackIn", Ease::BackEaseIn},
                                           CurveCase{"BackOut", Ease::BackEaseOut},
                                           CurveCase{"BackInOut", Ease::BackEaseInOut},
                                           CurveCase{"ElasticIn", Ease::ElasticEaseIn},
                                           CurveCase{"ElasticOut", Ease::ElasticEaseOut},
                                           CurveCase{"ElasticInOut", Ease::ElasticEaseInOut}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookCycleTest, ASecondLookStartsItsBlendFromZero) {
    Make({}, {{"lookSetChangeDelay", 0.1}, {"lookAroundSets", {Pack({Pose(1.0f, 60.0f, 0.09f)})}}});
    looker->StartPatrol();
    EXPECT_NEAR(SampleLook(1).front().lookValue, 0.2222f, 1e-3f);
    while (looker->IsDetecting())
        Steps(1);
    ASSERT_FLOAT_EQ(LookValue(), 1.0f) << "the first look ends on its pose";
    EXPECT_NEAR(SampleLook(1).front().lookValue, 0.2222f, 1e-3f) << "not from 1";
}

TEST_F(LookCycleTest, OnTheTurnBackTheConeWidensToRestAndTheEyesCatchUpWithTheBody) {
    // The pose leaves the eyes at 80 degrees and the cone at 24.444.
    Make({}, {{"lookSetChangeDelay", 0.1}, {"lookAroundSets", {Pack({Pose(1.0f, 20.0f, 0.09f)})}}});
    looker->StartPatrol();
    SampleLook(10);
    Sample previous = Now();
    ASSERT_NEAR(previous.eyesYaw, 80.0f, 1e-2f);
    // The turn back: five updates of 0.02 s each.
    for (int update = 0; update < 5; ++update) {
        SCOPED_TRACE(update);
        Steps(1);
        const Sample now = Now();
        EXPECT_LT(now.eyesYaw, previous.eyesYaw) << "a tenth of the way to the body each update";
        EXPECT_GT(now.eyesYaw, previous.eyesYaw * 0.85f);
        EXPECT_GT(now.coneAngle, previous.coneAngle);
        EXPECT_TRUE(looker->IsDetecting());
        previous = now;
    }
    EXPECT_NEAR(WatcherYaw(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(cone->rayAngle, 60.0f) << "back at rest with the body";
    EXPECT_EQ(cone->rayCount, 120);
    EXPECT_NEAR(previous.eyesYaw, 80.0f * std::pow(0.9f, 5.0f), 2.0f) << "and the eyes still turned";
    Steps(1);
    EXPECT_FALSE(looker->IsDetecting());
}

TEST_F(LookCycleTest, BeforeTheFirstFrameTheWatcherHandsItsRestingShapeToTheCone) {
    Make({}, {{"rayAngle", 35.0}, {"maxRayDistance", 70.0}});
    EXPECT_FLOAT_EQ(cone->rayAngle, 35.0f);
    EXPECT_FLOAT_EQ(cone->maxRayDistance, 70.0f);
    EXPECT_EQ(cone->rayCount, 70);
}

}  // namespace
}  // namespace game::testing
