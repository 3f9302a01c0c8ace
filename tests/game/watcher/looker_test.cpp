// The watcher's detection: when the fan is live (from the end of the turn to face the racers until the end
// of the turn back), where its rays point, who is reported (moving racers only, by tag, not behind
// obstacles), and stopping the patrol in the middle of a look.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "game/racers/player.h"
#include "tests/game/watcher/watcher_scene.h"

namespace game::testing {
namespace {

// Drives a Looker through a simulated race scene frame by frame and checks when it detects, where
// its rays run and whom it reports. A test first calls Make, which loads the scene and sets the
// looker, cone and warning pointers the rest of the test reads, then StartPatrol, then steps time
// until the moment it needs. Results come back through RecordingAI, which logs the frame, physics
// step and grace time of every TurnIntoStone call, and through the yellow debug lines drawn for
// the rays. The expected frame counts rest on a frame of 0.02 s, so a 0.1 s turn is 5 frames and a
// second is 50.
class LookerTest : public WatcherScene {};

TEST_F(LookerTest, AnInactiveWatcherDoesNotPatrol) {
    // The last argument loads the watcher's object inactive; StartPatrol must then be a quiet
    // refusal that logs no error.
    Make({}, nlohmann::json::object(), nlohmann::json::object(), false);
    looker->StartPatrol();
    EXPECT_FALSE(looker->IsPatrolling());
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

TEST_F(LookerTest, TheFanIsLiveFromTheEndOfTheTurnToFaceUntilTheEndOfTheTurnBack) {
    // Walls all round: any live ray strikes the recorder, whichever way the watcher is turned.
    Make({Crowd()});
    RecordingAI* crowd = Recording("Crowd");
    crowd->SetMobile(true);
    looker->StartPatrol();
    // -1 means "not seen yet". Each mark is taken once, on the first frame that meets its
    // condition, so later frames cannot move it.
    int64_t facedAt = -1, turnedBackAt = -1, warnedAt = -1, unwarnedAt = -1;
    std::vector<int64_t> detectingFrames;
    for (int frame = 0; frame < 150 && unwarnedAt < 0; ++frame) {
        Steps(1);
        const int64_t now = engine::Time::FrameCount();
        if (warnedAt < 0 && warning->ActiveSelf())
            warnedAt = now;
        // WatcherYaw lies in (-180, 180], so a body facing the track may read 180 or just above
        // -180; the absolute value accepts both.
        if (facedAt < 0 && std::abs(WatcherYaw()) > 180.0f - 1e-3f)
            facedAt = now;
        // The body also starts at yaw 0, so this may count only after facedAt is set; otherwise
        // the first frame would pass for the end of the turn back.
        if (facedAt >= 0 && turnedBackAt < 0 && std::abs(WatcherYaw()) < 1e-3f)
            turnedBackAt = now;
        if (warnedAt >= 0 && unwarnedAt < 0 && !warning->ActiveSelf())
            unwarnedAt = now;
        // IsDetecting is read after the whole frame has run, while the recorder is called during
        // it. That is why the two lists compared below end one frame apart.
        if (looker->IsDetecting())
            detectingFrames.push_back(now);
    }
    ASSERT_GT(warnedAt, 0);
    ASSERT_GT(facedAt, warnedAt) << "the warning goes up as the turn begins";
    // The default pose is held for 1 s, which is 50 frames, and the turn back comes on top of
    // that.
    ASSERT_GT(turnedBackAt, facedAt + 50) << "about a second of looking";

    // Not one ray while turning to the front; every frame from the one after the turn is complete up to
    // the one after the turn back is complete, whose physics step still runs before the look ends.
    std::vector<int64_t> expected;
    // Both ends are included: with facedAt 30 and turnedBackAt 90 the calls must fall on frames 31
    // to 91. CalledFrames merges the calls of several rays in one frame, so each frame appears
    // once.
    for (int64_t frame = facedAt + 1; frame <= turnedBackAt + 1; ++frame)
        expected.push_back(frame);
    EXPECT_EQ(crowd->CalledFrames(), expected);
    ASSERT_FALSE(detectingFrames.empty());
    EXPECT_EQ(detectingFrames.front(), facedAt + 1);
    EXPECT_EQ(detectingFrames.back(), turnedBackAt) << "the fan stops once the turn back has completed";
    EXPECT_EQ(unwarnedAt, turnedBackAt + 1);
    EXPECT_TRUE(looker->IsPatrolling()) << "and the cycle goes on";
}

TEST_F(LookerTest, AWindUpTellsOfTheLookBeforeTheTurnAndDetectionStillWaitsForTheTurnsEnd) {
    // A 0.3 s wind-up (15 frames) to 25 degrees, then the 0.1 s turn; walls all round catch any live ray.
    Make({Crowd()}, {{"windUpDuration", {{"min", 0.3}, {"max", 0.3}}}, {"windUpYaw", 25.0}});
    RecordingAI* crowd = Recording("Crowd");
    crowd->SetMobile(true);
    std::vector<std::string> heard;
    // Each handler stores its name with the current frame number, so one list proves both the
    // order of the three events and the distances between them.
    looker->OnWindUpStartedEvent.Add([&](Looker&) { heard.push_back("wind-up " + std::to_string(engine::Time::FrameCount())); });
    looker->OnTurnStartedEvent.Add([&](Looker&) { heard.push_back("turn " + std::to_string(engine::Time::FrameCount())); });
    looker->OnLookStartedEvent.Add([&](Looker&) { heard.push_back("look " + std::to_string(engine::Time::FrameCount())); });
    looker->StartPatrol();
    int64_t warnedAt = -1;
    float yawAtTurn = 0.0f;
    // Ends at the third event, the start of the look; the limit of 150 frames keeps a missing
    // event from hanging the test.
    for (int frame = 0; frame < 150 && heard.size() < 3; ++frame) {
        Steps(1);
        if (warnedAt < 0 && warning->ActiveSelf()) {
            warnedAt = engine::Time::FrameCount();
            EXPECT_FALSE(looker->IsDetecting());
        }
        // Exactly one entry means the wind-up has begun and the turn has not. The yaw is
        // overwritten on each such frame, so it ends as the value from the last frame before the
        // turn event.
        if (heard.size() == 1) {
            yawAtTurn = std::abs(WatcherYaw());
            EXPECT_TRUE(crowd->CalledFrames().empty()) << "no ray during the wind-up";
        }
    }
    ASSERT_EQ(heard.size(), 3u);
    ASSERT_GT(warnedAt, 0);
    EXPECT_EQ(heard[0], "wind-up " + std::to_string(warnedAt)) << "the sign shows with the wind-up";
    // Takes the number after the space, so "turn 42" gives 42.
    const auto frameOf = [](const std::string& line) { return std::stoll(line.substr(line.find(' ') + 1)); };
    // 0.3 s at 0.02 s a frame is 15 frames, and the 0.1 s turn below is 5. One frame of slack
    // allows for where in a frame each phase ends.
    EXPECT_NEAR(static_cast<double>(frameOf(heard[1]) - frameOf(heard[0])), 15.0, 1.0) << heard[1];
    EXPECT_NEAR(static_cast<double>(frameOf(heard[2]) - frameOf(heard[1])), 5.0, 1.0) << heard[2];
    // The wind-up must come close to its 25 degrees without passing them.
    EXPECT_GT(yawAtTurn, 20.0f) << "the body had visibly started to turn";
    EXPECT_LE(yawAtTurn, 25.0f + 1e-3f);
}

// The fields are laid over the watcher's defaults; expectedTolerance is the effectTime that must
// then reach the racer with each call.
struct GraceCase {
    const char* name;
    nlohmann::json fields;
    float expectedTolerance;
};
class LookerGraceTest : public WatcherScene, public ::testing::WithParamInterface<GraceCase> {};

TEST_P(LookerGraceTest, AMovingRacerInTheFanIsReportedEveryStepAndAStandingOneNever) {
    // Eleven rays 12 degrees apart cover -60 to 60, so both racers, at 24 degrees to either side,
    // stand right on a ray. Only their mobility tells them apart.
    Make({Recorder("Runner", -24.0f, 10.0f), Recorder("Stander", 24.0f, 10.0f)}, GetParam().fields);
    RecordingAI* runner = Recording("Runner");
    RecordingAI* stander = Recording("Stander");
    runner->SetMobile(true);
    looker->StartPatrol();
    StepUntilDetecting();
    // This step already belongs to the live fan, so it is the first one in which the runner must
    // have been called.
    const int64_t firstStep = engine::Time::PhysicsStepCount();
    Steps(30);
    const int64_t lastStep = engine::Time::PhysicsStepCount();
    // The 30 frames here and the 10 further down must fit within the 50 frames of the pose. If the
    // look had ended, silence after the runner stops would prove nothing.
    ASSERT_TRUE(looker->IsDetecting());
    std::vector<int64_t> everyStep;
    // Counts both ends, the step that began detection and the last one run; a single missed step
    // makes the lists differ.
    for (int64_t step = firstStep; step <= lastStep; ++step)
        everyStep.push_back(step);
    EXPECT_EQ(runner->CalledSteps(), everyStep);
    for (const auto& call : runner->calls)
        EXPECT_FLOAT_EQ(call.effectTime, GetParam().expectedTolerance);
    EXPECT_TRUE(stander->calls.empty());

    // Standing still from now on, the runner is spared too.
    const size_t before = runner->calls.size();
    runner->SetMobile(false);
    Steps(10);
    EXPECT_EQ(runner->calls.size(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Grace, LookerGraceTest,
    ::testing::Values(GraceCase{"TheDefaultGrace", nlohmann::json::object(), 0.3f},
                      GraceCase{"TheLevelsGrace", {{"detectionEffectTolerance", 0.45}}, 0.45f}),
    [](const auto& info) { return std::string(info.param.name); });

// When hasRacer is false the target keeps its collider and tag but loses its racer component, so a
// ray strikes something that has nobody to report.
struct TagCase {
    const char* name;
    const char* tag;
    bool hasRacer;
    bool isReported;
};
class LookerTagTest : public WatcherScene, public ::testing::WithParamInterface<TagCase> {};

TEST_P(LookerTagTest, TheColliderTagDecidesWhoIsReported) {
    const TagCase& c = GetParam();
    nlohmann::json target = Recorder("Target", 0.0f, 8.0f, c.tag);
    // Relies on the racer component being the last in the list; the check on racer != nullptr
    // below fails if something else was removed.
    if (!c.hasRacer)
        target["components"].erase(target["components"].size() - 1);
    // The witness stands on the ray 36 degrees off the middle, clear of the target on the middle
    // ray. Its calls prove the fan was live, so an empty list for the target means it was passed
    // over.
    Make({target, Recorder("Witness", 36.0f, 8.0f)});
    RecordingAI* witness = Recording("Witness");
    witness->SetMobile(true);
    RecordingAI* racer = Recording("Target");
    ASSERT_EQ(racer != nullptr, c.hasRacer);
    if (racer != nullptr)
        racer->SetMobile(true);
    looker->StartPatrol();
    StepUntilDetecting();
    Steps(5);
    EXPECT_FALSE(witness->calls.empty()) << "the fan is live";
    // Without a racer there is no call list to look at; that case is covered by the check that no
    // error was logged.
    if (racer != nullptr) {
        EXPECT_EQ(!racer->calls.empty(), c.isReported);
    }
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

INSTANTIATE_TEST_SUITE_P(Tags, LookerTagTest,
                         ::testing::Values(TagCase{"AComputerRacer", "AI", true, true},
                                           // A racer component under another tag is no racer to the watcher.
                                           TagCase{"APushable", "Pushable", true, false},
                                           TagCase{"Untagged", "Untagged", true, false},
                                           TagCase{"TaggedAIWithoutARacer", "AI", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookerTest, AColliderTaggedPlayerReportsTheRaceManagersPlayer) {
    // The player's racer stands behind the watcher, out of every ray; a prop tagged "Player" is struck.
    nlohmann::json prop = Wall("Decoy", kWatcherAt + glm::vec3(0, 1, -8), {1, 3, 1}, kCharacterLayer);
    prop["tag"] = "Player";
    // The watcher at z 20 looks towards -z once turned, so the prop at z 12 is in front of it and
    // the player at z 27 behind. Only the prop's tag can lead to the player being reported.
    Make({PlayerRacer({0, 0.05f, 27}), prop});
    Player* player = Find<Player>("Player");
    player->OnLevelStart();
    pointer->Down(kJoystickCentre, 1);
    pointer->DragTo(kJoystickCentre + glm::vec2(80, 0), 1, 1);  // sideways, staying out of the fan
    looker->StartPatrol();
    StepUntilDetecting();
    Steps(2);
    EXPECT_TRUE(player->HasBeenDetected());
}

class LookerPlayerTest : public WatcherScene, public ::testing::WithParamInterface<bool> {};

TEST_P(LookerPlayerTest, APlayerRunningInTheFanTurnsToStoneAndOneStandingInItIsSpared) {
    const bool isRunning = GetParam();
    Make({PlayerRacer({0, 0.05f, 10})});
    Player* player = Find<Player>("Player");
    player->OnLevelStart();
    if (isRunning) {
        pointer->Down(kJoystickCentre, 1);
        pointer->DragTo(kJoystickCentre + glm::vec2(0, 80), 1, 1);
    }
    looker->StartPatrol();
    // The 0.5 s wait and the 0.1 s turn leave about 0.9 s of live fan, well over the default
    // tolerance of 0.3 s.
    harness.AdvanceSeconds(1.5f);
    EXPECT_EQ(player->HasTurnedToStone(), isRunning);
}

INSTANTIATE_TEST_SUITE_P(Players, LookerPlayerTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Running" : "Standing"); });

// Names the kind of wall for the case table; the test maps it to a layer number.
enum class WallLayer : int32_t { Obstacle = 0, Ground = 1, Character = 2 };
struct ShieldCase {
    const char* name;
    WallLayer wallLayer;
    bool isReported;
};
class LookerShieldTest : public WatcherScene, public ::testing::WithParamInterface<ShieldCase> {};

TEST_P(LookerShieldTest, ObstaclesOnTheMaskShieldWhatIsBehindThem) {
    constexpr int32_t kGroundLayer = 12;  // not on the watcher's mask
    const int32_t layer = GetParam().wallLayer == WallLayer::Obstacle ? kObstacleLayer
                          : GetParam().wallLayer == WallLayer::Ground ? kGroundLayer
                                                                      : kCharacterLayer;
    // The wall stands halfway to the runner. At 5 units the outermost rays, 60 degrees off, are
    // about 8.7 units to the side, so its 40 units of width cover the whole fan, and it rises
    // above the eyes.
    Make(
        {Recorder("Runner", 0.0f, 10.0f), Wall("Wall", kWatcherAt + glm::vec3(0, 1, -5), {40, 4, 1}, layer)});
    RecordingAI* runner = Recording("Runner");
    runner->SetMobile(true);
    looker->StartPatrol();
    StepUntilDetecting();
    Steps(10);
    EXPECT_EQ(!runner->calls.empty(), GetParam().isReported);
}

INSTANTIATE_TEST_SUITE_P(Walls, LookerShieldTest,
                         ::testing::Values(ShieldCase{"AWallOnTheMask", WallLayer::Obstacle, false},
                                           ShieldCase{"AWallOnALayerTheRaysIgnore", WallLayer::Ground, true},
                                           ShieldCase{"AnotherRacerInFront", WallLayer::Character, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The directions are unit vectors in world space, listed in the order the rays are drawn, since
// the test compares them index by index.
struct FanCase {
    const char* name;
    int32_t rayCount;
    float rayAngle;
    glm::vec3 eyesLocalEuler;
    std::vector<glm::vec3> directions;
};
class LookerFanTest : public WatcherScene, public ::testing::WithParamInterface<FanCase> {};

TEST_P(LookerFanTest, TheRaysFanOutFromTheEyesByTheWatchersOwnCountAndHalfAngle) {
    const FanCase& c = GetParam();
    Make({}, {{"rayCount", c.rayCount}, {"rayAngle", c.rayAngle}});
    looker->StartPatrol();
    StepUntilDetecting();
    // The eyes are turned only once the fan is live; the single step that follows draws the rays
    // anew, and RayLines reads that last finished frame.
    Eyes().SetLocalEulerAngles(c.eyesLocalEuler);
    // The cone is given another angle: the fan must use the watcher's own.
    cone->SetData(5.0f, 50.0f);
    Steps(1);
    const auto lines = RayLines();
    ASSERT_EQ(lines.size(), c.directions.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(glm::distance(lines[i].from, kEyesAt), 0.0f, 1e-4f);
        // Each drawn line is one unit long, so its end minus its start is the ray's direction. It
        // does not show how far detection reaches.
        EXPECT_NEAR(glm::distance(lines[i].to - lines[i].from, c.directions[i]), 0.0f, 1e-4f);
    }
}

// The sine and cosine of 45 degrees, about 0.707; the next constant, about 0.866, is the cosine of
// 30 and the sine of 60.
const float kHalf = std::sqrt(0.5f);
const float kCos30 = std::sqrt(3.0f) / 2.0f;
// A yaw of a points along (sin a, 0, cos a), and the watcher faces 180. Three rays with half-angle
// 60 are 60 apart, at 120, 180 and 240, so the first is (0.866, 0, -0.5). Eyes turned by 90 move
// the middle to 270, which is -x. A single ray has no gap to divide the spread by and takes the
// middle, and pitch and roll of the eyes leave the rays level.
INSTANTIATE_TEST_SUITE_P(
    Fans, LookerFanTest,
    ::testing::Values(
        FanCase{"TwoRaysAtTheEdges", 2, 45.0f, {0, 0, 0}, {{kHalf, 0, -kHalf}, {-kHalf, 0, -kHalf}}},
        FanCase{"ThreeRays", 3, 60.0f, {0, 0, 0}, {{kCos30, 0, -0.5f}, {0, 0, -1}, {-kCos30, 0, -0.5f}}},
        FanCase{"NoSpread", 4, 0.0f, {0, 0, 0}, {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}},
        FanCase{"OneRayLooksStraightAhead", 1, 60.0f, {0, 0, 0}, {{0, 0, -1}}},
        FanCase{"NoRays", 0, 60.0f, {0, 0, 0}, {}},
        FanCase{"EyesTurnedByTheLookAround",
                3,
                30.0f,
                {0, 90, 0},
                {{-kCos30, 0, -0.5f}, {-1, 0, 0}, {-kCos30, 0, 0.5f}}},
        FanCase{
            "TiltedEyesKeepTheFanFlat", 2, 30.0f, {40, 0, 20}, {{0.5f, 0, -kCos30}, {-0.5f, 0, -kCos30}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookerTest, WithoutRaysNothingIsDetected) {
    Make({Recorder("Runner", 0.0f, 10.0f)}, {{"rayCount", 0}});
    Recording("Runner")->SetMobile(true);
    looker->StartPatrol();
    // Detection starts even with no rays to cast, so the empty list comes from the missing rays
    // and not from a look that did not begin.
    StepUntilDetecting();
    Steps(20);
    EXPECT_TRUE(Recording("Runner")->calls.empty());
}

TEST_F(LookerTest, WithGizmosOffNoRayIsDrawnAndDetectionGoesOn) {
    Make({Recorder("Runner", 0.0f, 10.0f)});
    Recording("Runner")->SetMobile(true);
    // Turned off before the patrol starts, so no frame of the look can leave lines behind.
    debugDraw->SetGizmosEnabled(false);
    looker->StartPatrol();
    StepUntilDetecting();
    Steps(2);
    EXPECT_TRUE(RayLines().empty());
    EXPECT_FALSE(Recording("Runner")->calls.empty());
}

// The phase of a look in which the patrol is stopped.
enum class Moment : int32_t { TurningToFace = 0, LookingAround = 1, TurningBack = 2 };
struct StopCase {
    const char* name;
    Moment moment;
};
class LookerStopTest : public WatcherScene, public ::testing::WithParamInterface<StopCase> {};

TEST_P(LookerStopTest, StoppingMidLookFreezesTheBodyHidesTheConeAndEndsDetectionAtOnce) {
    const Moment moment = GetParam().moment;
    // Slow turns, and one pose that narrows the cone to 20 degrees.
    Make({Crowd()}, {{"turnDuration", 0.5}, {"lookAroundSets", {Pack({Pose(0.5f, 20.0f, 0.1f)})}}});
    RecordingAI* crowd = Recording("Crowd");
    crowd->SetMobile(true);
    looker->StartPatrol();
    bool hasLooked = false;
    bool isThere = false;
    for (int frame = 0; frame < 300 && !isThere; ++frame) {
        Steps(1);
        // Stays true once detection has been seen. Both turns sweep the same yaws, so this is what
        // tells the turn back from the turn to face.
        hasLooked = hasLooked || looker->IsDetecting();
        const float yaw = std::abs(WatcherYaw());
        const bool isTurning = yaw > 45.0f && yaw < 135.0f;
        // The look-around case also waits until the blend value is exactly the pose's 0.5, so the
        // stop comes after the blend has reached its target.
        isThere = (moment == Moment::TurningToFace && isTurning && !hasLooked) ||
                  (moment == Moment::LookingAround && looker->IsDetecting() && yaw > 179.9f &&
                   LookValue() == 0.5f) ||
                  (moment == Moment::TurningBack && isTurning && hasLooked);
    }
    ASSERT_TRUE(isThere);
    // Yaw and cone angle are taken before the stop, as the reference for what must stay put
    // afterwards.
    const float yaw = WatcherYaw();
    const float coneAngle = cone->rayAngle;
    ASSERT_TRUE(warning->ActiveSelf());
    looker->StopPatrol();
    // Counted after the stop, so the comparison below covers the three seconds that follow.
    const size_t calls = crowd->calls.size();

    EXPECT_FALSE(cone->GetGameObject().ActiveSelf()) << "the cone is hidden";
    EXPECT_FALSE(looker->IsDetecting()) << "detection ends at once";
    EXPECT_FALSE(looker->IsPatrolling());
    const engine::Animator& body = *looker->animator;
    EXPECT_EQ(body.NextStateInfo().name, "SadIdle");
    // Dividing by the length of the current state shows the cross-fade as a share of that clip: a
    // tenth of it, whatever its length in seconds.
    EXPECT_NEAR(body.TransitionDuration() / body.CurrentStateInfo().length, 0.1f, 1e-4f);
    harness.AdvanceSeconds(3.0f);
    EXPECT_NEAR(WatcherYaw(), yaw, 1e-3f) << "the body stays where the turn had got to";
    EXPECT_EQ(crowd->calls.size(), calls);
    EXPECT_TRUE(warning->ActiveSelf()) << "left as it was";
    // On the turn back the cone is already widening from the pose's 20 degrees to its resting 60.
    // It must be caught short of 60 here, or reaching it later would show nothing. In the other
    // phases the angle keeps the value it had at the stop.
    if (moment == Moment::TurningBack) {
        EXPECT_LT(coneAngle, 59.0f);
        EXPECT_FLOAT_EQ(cone->rayAngle, 60.0f) << "the cone's return to rest runs to its end";
    } else {
        EXPECT_FLOAT_EQ(cone->rayAngle, coneAngle);
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, LookerStopTest,
                         ::testing::Values(StopCase{"TurningToFace", Moment::TurningToFace},
                                           StopCase{"LookingAround", Moment::LookingAround},
                                           StopCase{"TurningBack", Moment::TurningBack}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BareLookCase {
    const char* name;
    nlohmann::json packs;
};
class LookerBareLookTest : public WatcherScene, public ::testing::WithParamInterface<BareLookCase> {};

TEST_P(LookerBareLookTest, WithoutLookAroundALookTurnsDetectsOnTheTurnBackAndTheCycleGoesOn) {
    // Replaces the default pose, so no time is spent facing the track and the turn back follows
    // the turn to face.
    Make({Crowd()}, {{"lookAroundSets", GetParam().packs}});
    RecordingAI* crowd = Recording("Crowd");
    crowd->SetMobile(true);
    looker->StartPatrol();
    std::vector<int> detectingFramesPerLook;
    int detecting = 0;
    bool wasWarned = false;
    for (int frame = 0; frame < 200; ++frame) {
        Steps(1);
        if (looker->IsDetecting()) {
            ++detecting;
            EXPECT_LT(std::abs(WatcherYaw()), 180.0f - 1e-3f) << "only while turning back";
        }
        // The sign going down marks the end of a look: its count is stored and reset. This must
        // run before wasWarned takes the current state, or the change would go unnoticed.
        if (wasWarned && !warning->ActiveSelf()) {
            detectingFramesPerLook.push_back(detecting);
            detecting = 0;
        }
        wasWarned = warning->ActiveSelf();
        if (!wasWarned) {
            EXPECT_FALSE(looker->IsDetecting()) << "nothing left running between looks";
        }
    }
    // The 0.5 s wait and two 0.1 s turns make a cycle of roughly 35 frames, so 200 frames hold
    // more than the three looks asked for.
    ASSERT_GE(detectingFramesPerLook.size(), 3u) << "the cycle goes on";
    for (int frames : detectingFramesPerLook)
        EXPECT_EQ(frames, 5) << "the five updates of the 0.1 s turn back";
    EXPECT_FALSE(crowd->calls.empty());
    EXPECT_TRUE(looker->IsPatrolling());
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

// Two ways to have nothing to look around with: no pack to choose from, and a pack whose list of
// poses is empty.
INSTANTIATE_TEST_SUITE_P(Packs, LookerBareLookTest,
                         ::testing::Values(BareLookCase{"NoPacksAtAll", nlohmann::json::array()},
                                           BareLookCase{"APackWithoutPoses", {Pack({})}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
