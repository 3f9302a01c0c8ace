// A racer's moves run into a kinematic body as into a wall: it stops at the body's face, the body is not
// shoved by the racer, and a body that backs away is followed without the racer passing into it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

struct ObstacleCase {
    const char* name;
    // The kinematic box's own move per step (along z, away from the racer when positive).
    float obstacleStep;
    // The racer's move per step, towards the box.
    float racerStep;
};

void PrintTo(const ObstacleCase& obstacleCase, std::ostream* out) {
    *out << obstacleCase.name;
}

class KinematicObstacleTest : public PhysicsFixture, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(KinematicObstacleTest, TheRacerStopsAtItsFaceAndDoesNotShoveIt) {
    Ground();
    GameObject& block = Object("Block", {0.0f, 1.0f, 3.0f}, kObstacle);
    Box(block, {4.0f, 2.0f, 0.2f});  // near face at z = 2.9 before it moves
    auto* kinematic = block.AddComponent<RigidBody>();
    kinematic->isKinematic = true;
    block.AddComponent<StepMover>()->stepOffset = {0.0f, 0.0f, GetParam().obstacleStep};
    GameObject& racer = Object("Racer", {0.0f, 0.0f, 0.0f}, kCharacter);
    Racer(racer);
    racer.AddComponent<StepMover>()->stepOffset = {0.0f, 0.0f, GetParam().racerStep};

    const int steps = 300;
    for (int step = 1; step <= steps; ++step) {
        Steps(1);
        const float face = block.GetTransform().Position().z - 0.1f;
        // Never inside the block, at any step (a little contact slop allowed).
        ASSERT_LE(racer.GetTransform().Position().z + 0.35f, face + 0.01f) << "step " << step;
    }
    const float blockAt = 3.0f + GetParam().obstacleStep * steps;
    EXPECT_NEAR(block.GetTransform().Position().z, blockAt, 1e-4f) << "the racer does not push the block";
    EXPECT_NEAR(racer.GetTransform().Position().z, blockAt - 0.1f - 0.35f, 0.01f)
        << "pressed against its face";
    EXPECT_NEAR(racer.GetTransform().Position().x, 0.0f, 1e-3f) << "no sideways slip off a square face";
    EXPECT_NEAR(racer.GetTransform().Position().y, 0.0f, 0.02f) << "still on the ground";
}

INSTANTIATE_TEST_SUITE_P(Obstacles, KinematicObstacleTest,
                         ::testing::Values(ObstacleCase{"StandingStill", 0.0f, 0.03f},
                                           ObstacleCase{"BackingAwaySlowerThanTheRacer", 0.01f, 0.03f},
                                           ObstacleCase{"AFastRacerStillStopsAtTheFace", 0.0f, 0.15f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
