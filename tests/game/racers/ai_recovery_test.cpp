// A computer racer that stops in time: the stop ends any knock-back it carries, and a catch that comes
// while it waits to run again is ignored, so it runs again once, on time, with one move per step.

#include <gtest/gtest.h>

#include <string>

#include "game/racers/ai.h"
#include "tests/game/racers/racer_scene.h"

namespace game::testing {
namespace {

class AIRecoveryTest : public RacerScene {
protected:
    AI* runner = nullptr;

    // Always stops in time (every draw over the maximum is above a half) and waits 1 s to run again.
    void SetUp() override {
        Load({Racer("Runner", "AI", "AI", {0, 0.05f, 0},
                    {{"freezeAvoidanceRange", {{"min", 0.8}, {"max", 1}}},
                     {"freezeAvoidanceMoveRestartDelay", 1.0}})});
        runner = Find<AI>("Runner");
        runner->OnLevelStart();
        Steps(20);
        ASSERT_TRUE(runner->IsMobile());
    }
    engine::RigidBody& Body() { return *runner->GetGameObject().GetComponent<engine::RigidBody>(); }
};

TEST_F(AIRecoveryTest, TheStopEndsAKnockBackTheRacerCarries) {
    Body().SetVelocity({2.0f, 0.0f, 3.0f});
    Steps(1);
    ASSERT_GT(glm::length(Body().Velocity()), 3.0f);

    runner->TurnIntoStone(0.3f);
    ASSERT_TRUE(runner->IsRecovering());
    EXPECT_EQ(Body().Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(Body().AngularVelocity(), glm::vec3(0.0f));
    const glm::vec3 at = PositionOf(*runner);
    Steps(40);
    ASSERT_TRUE(runner->IsRecovering());
    // At most the one step already asked for before the stop.
    EXPECT_LT(glm::distance(PositionOf(*runner), at), 0.021f) << "no drift while it stands";
}

TEST_F(AIRecoveryTest, ACatchWhileWaitingToRunAgainIsIgnored) {
    runner->TurnIntoStone(0.3f);
    ASSERT_TRUE(runner->IsRecovering());
    Steps(25);  // the first verdict has spared the standing racer: it can be caught again
    ASSERT_FALSE(runner->HasBeenDetected());
    ASSERT_TRUE(runner->IsRecovering());

    runner->TurnIntoStone(0.3f);
    EXPECT_TRUE(runner->IsRecovering());
    EXPECT_FALSE(runner->IsRoutineRunning("MovementRoutine"));

    // The restart comes 1 s after the first stop (50 steps), not 1 s after the second catch.
    int restartedAfter = 0;
    for (int step = 26; step <= 80 && runner->IsRecovering(); ++step) {
        Steps(1);
        restartedAfter = step;
    }
    EXPECT_NEAR(restartedAfter, 50, 1);
    EXPECT_FALSE(runner->IsRoutineRunning("StonePoseRecoverRoutine")) << "no second wait was started";
    Steps(2);
    ASSERT_TRUE(runner->IsMobile());

    // Long after the second catch's wait would have ended: still one move of 0.02 per physics step, and
    // no second restart.
    Steps(60);
    EXPECT_FALSE(runner->IsRecovering());
    EXPECT_FALSE(runner->IsRoutineRunning("StonePoseRecoverRoutine"));
    const glm::vec3 from = PositionOf(*runner);
    Steps(10);
    EXPECT_NEAR(glm::distance(PositionOf(*runner), from), 10 * 0.02f, 2e-3f) << "one movement routine";
}

}  // namespace
}  // namespace game::testing
