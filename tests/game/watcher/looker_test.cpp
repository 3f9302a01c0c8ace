// The watcher: its wait-and-look cycle, the detection fan that runs from the end of the turn to face the
// racers until the end of the turn back, who is reported (moving racers only, not behind obstacles), and
// stopping it in the middle of a look.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "game/racers/ai.h"
#include "game/racers/player.h"
#include "game/watcher/looker.h"
#include "tests/game/racers/racer_scene.h"

namespace game::testing {
namespace {

class LookerTest : public RacerScene {
protected:
    Looker* looker = nullptr;
    engine::GameObject* warning = nullptr;

    // The watcher at the far end with its back to the track; it waits 0.5 s, turns in 0.1 s, holds its
    // gaze 0.5 s, and turns back in 0.1 s. Eleven rays put one straight down the middle.
    void Make(std::vector<nlohmann::json> objects, const nlohmann::json& fields = nlohmann::json::object(),
              bool isActive = true) {
        nlohmann::json looks = {{"type", "Looker"},
                                {"animator", "Watcher"},
                                {"rayPoint", "Watcher/Eyes"},
                                {"warningText", "Warning"},
                                {"checkSequenceFrequency", {{"min", 0.5}, {"max", 0.5}}},
                                {"rayCount", 11},
                                {"rayMask", {{"layers", {"Character", "Obstacle"}}}},
                                {"lookHoldDuration", 0.5}};
        looks.update(fields);
        objects.push_back({{"name", "Warning"}, {"active", false}});
        objects.push_back(
            {{"name", "Watcher"},
             {"active", isActive},
             {"position", {0, 0, 20}},
             {"components", {{{"type", "Animator"}, {"controller", "animation/watcher.json"}}, looks}},
             {"children", {{{"name", "Eyes"}, {"position", {0, 1.5, 0}}}}}});
        Load(objects, {{"looker", "Watcher"}});
        looker = Find<Looker>("Watcher");
        warning = harness.GetScene().Find("Warning");
        Steps(1);
    }
    static nlohmann::json Rival(const std::string& name, glm::vec3 at) { return Racer(name, "AI", "AI", at); }
    float WatcherYaw() { return looker->GetTransform().EulerAngles().y; }
};

TEST_F(LookerTest, AnInactiveWatcherDoesNotPatrol) {
    Make({}, nlohmann::json::object(), false);
    looker->StartPatrol();
    EXPECT_FALSE(looker->IsPatrolling());
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

TEST_F(LookerTest, DetectionRunsFromTheEndOfTheTurnToFaceUntilTheEndOfTheTurnBack) {
    Make({});
    looker->StartPatrol();
    ASSERT_TRUE(looker->IsPatrolling());
    const double started = engine::Time::GameTime();
    auto at = [&] { return engine::Time::GameTime() - started; };
    double warned = -1.0, detecting = -1.0, facing = -1.0, stopped = -1.0;
    while (at() < 1.5) {  // the next look starts at 1.7 s
        Steps(1);
        if (warned < 0.0 && warning->ActiveSelf())
            warned = at();
        if (detecting < 0.0 && looker->IsDetecting()) {
            detecting = at();
            facing = WatcherYaw();
        }
        if (detecting >= 0.0 && stopped < 0.0 && !looker->IsDetecting())
            stopped = at();
    }
    EXPECT_NEAR(warned, 0.5, 0.03) << "after the random wait";
    EXPECT_NEAR(detecting, 0.6, 0.05) << "once the 0.1 s turn is complete";
    EXPECT_NEAR(facing, 180.0f, 0.01f);
    EXPECT_NEAR(stopped, 1.2, 0.05) << "the hold, then the turn back with detection still on";
    EXPECT_FALSE(warning->ActiveSelf());
    EXPECT_NEAR(engine::WrapDegrees(WatcherYaw() + 1.0f), 1.0f, 0.01f) << "its back turned again";
    EXPECT_TRUE(looker->IsPatrolling()) << "and the cycle goes on";
}

TEST_F(LookerTest, OnlyMovingRacersInTheFanAreReported) {
    // The stander stands in the path of the ray 12 degrees off the middle.
    Make({Rival("Runner", {0, 0, 10}), Rival("Stander", {2.13f, 0, 10}), Rival("Behind", {0, 0, 25})});
    AI* runner = Find<AI>("Runner");
    AI* stander = Find<AI>("Stander");
    runner->OnLevelStart();
    Find<AI>("Behind")->OnLevelStart();
    looker->StartPatrol();
    harness.AdvanceSeconds(0.5f);
    EXPECT_FALSE(runner->HasBeenDetected()) << "not while the watcher's back is turned";
    while (!looker->IsDetecting())
        Steps(1);
    Steps(1);
    EXPECT_TRUE(runner->HasBeenDetected());
    EXPECT_FALSE(stander->HasBeenDetected());
    EXPECT_FALSE(Find<AI>("Behind")->HasBeenDetected());
}

TEST_F(LookerTest, AnObstacleOnTheMaskShieldsTheRacerBehindIt) {
    Make({Rival("Runner", {0, 0, 10}),
          {{"name", "Wall"},
           {"layer", kObstacleLayer},
           {"position", {0, 1, 15}},
           {"components", {{{"type", "BoxCollider"}, {"size", {40, 4, 1}}}}}}});
    AI* runner = Find<AI>("Runner");
    runner->OnLevelStart();
    looker->StartPatrol();
    harness.AdvanceSeconds(1.0f);
    EXPECT_FALSE(runner->HasBeenDetected());
}

TEST_F(LookerTest, WithoutRaysNothingIsDetected) {
    Make({Rival("Runner", {0, 0, 10})}, {{"rayCount", 0}});
    AI* runner = Find<AI>("Runner");
    runner->OnLevelStart();
    looker->StartPatrol();
    harness.AdvanceSeconds(1.0f);
    EXPECT_FALSE(runner->HasBeenDetected());
}

TEST_F(LookerTest, AMovingPlayerIsReportedThroughTheRaceManagerAndTurnsToStone) {
    Make({PlayerRacer({0, 0.05f, 10})});
    Player* player = Find<Player>("Player");
    player->OnLevelStart();
    pointer->Down(kJoystickCentre, 1);
    pointer->DragTo(kJoystickCentre + glm::vec2(0, 80), 1, 1);
    looker->StartPatrol();
    harness.AdvanceSeconds(1.0f);
    EXPECT_TRUE(player->HasTurnedToStone());
}

TEST_F(LookerTest, StoppingMidLookLeavesTheBodyWhereItWasAndEndsDetectionAtOnce) {
    Make({Rival("Runner", {0, 0, 10})}, {{"turnDuration", 1.0}});
    AI* runner = Find<AI>("Runner");
    looker->StartPatrol();
    harness.AdvanceSeconds(0.5f + 0.4f);  // part of the way round
    const float yaw = WatcherYaw();
    ASSERT_GT(std::abs(std::sin(glm::radians(yaw))), 0.2f) << "neither back turned nor facing: " << yaw;
    looker->StopPatrol();
    EXPECT_FALSE(looker->IsPatrolling());
    EXPECT_EQ(looker->animator->NextStateInfo().name, "SadIdle");
    harness.AdvanceSeconds(1.0f);
    EXPECT_NEAR(WatcherYaw(), yaw, 1e-3f);
    EXPECT_FALSE(looker->IsDetecting());
    EXPECT_TRUE(warning->ActiveSelf()) << "left as it was";
    EXPECT_FALSE(runner->HasBeenDetected());
}

TEST_F(LookerTest, StoppingWhileDetectingEndsTheFanAtOnce) {
    Make({Rival("Runner", {0, 0, 10})});
    AI* runner = Find<AI>("Runner");
    looker->StartPatrol();
    while (!looker->IsDetecting())
        Steps(1);
    looker->StopPatrol();
    runner->OnLevelStart();  // moving in the middle of the fan from now on
    Steps(5);
    EXPECT_FALSE(runner->HasBeenDetected());
}

}  // namespace
}  // namespace game::testing
