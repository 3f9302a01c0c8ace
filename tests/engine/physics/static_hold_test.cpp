// What a body touched in the last step: a body driven into a static wall is held by it in the direction
// it was driven, not in the opposite one nor sideways; a box with a body of its own in the way, or no
// wall at all, holds nothing; a body the world does not hold, or a zero direction, gives false.

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::testing {
namespace {

struct HoldCase {
    const char* name;
    // The obstacle 1.5 m ahead along +z: none, a static box, or a box with a body.
    enum class Obstacle { None, Static, Body } obstacle;
    glm::vec3 asked;
    bool isHeld;
};

void PrintTo(const HoldCase& holdCase, std::ostream* out) {
    *out << holdCase.name;
}

class StaticHoldTest : public PhysicsFixture, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(StaticHoldTest, ABodyDrivenIntoAStaticWallIsHeldOnlyTowardsIt) {
    const HoldCase& holdCase = GetParam();
    harness.Components().Register<StepMover>();
    GameObject& mover = Object("Mover", {0, 0, 0});
    Box(mover, {1, 1, 1});
    auto* body = mover.AddComponent<RigidBody>();
    body->useGravity = false;
    body->constraints = RigidBodyConstraints::FreezeRotation;
    mover.AddComponent<StepMover>()->stepOffset = {0, 0, 0.05f};
    if (holdCase.obstacle != HoldCase::Obstacle::None) {
        GameObject& wall = Object("Wall", {0, 0, 1.5f});
        Box(wall, {4, 4, 1});
        if (holdCase.obstacle == HoldCase::Obstacle::Body) {
            auto* wallBody = wall.AddComponent<RigidBody>();
            wallBody->useGravity = false;
            wallBody->mass = 1000.0f;
        }
    }
    // 0.5 m to the wall at 5 cm a step, then pressed on against it.
    Steps(40);
    EXPECT_EQ(world->IsHeldByStatic(*body, holdCase.asked), holdCase.isHeld);
}

INSTANTIATE_TEST_SUITE_P(
    Holds, StaticHoldTest,
    ::testing::Values(HoldCase{"TowardsTheWall", HoldCase::Obstacle::Static, {0, 0, 1}, true},
                      HoldCase{"TowardsTheWallAtAnAngle", HoldCase::Obstacle::Static, {0.5f, 0, 1}, true},
                      HoldCase{"AwayFromTheWall", HoldCase::Obstacle::Static, {0, 0, -1}, false},
                      HoldCase{"AlongTheWall", HoldCase::Obstacle::Static, {1, 0, 0}, false},
                      HoldCase{"ZeroDirection", HoldCase::Obstacle::Static, {0, 0, 0}, false},
                      HoldCase{"AgainstABoxWithABody", HoldCase::Obstacle::Body, {0, 0, 1}, false},
                      HoldCase{"NoWall", HoldCase::Obstacle::None, {0, 0, 1}, false}),
    [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, ABodyOutsideTheWorldIsHeldByNothing) {
    GameObject& loose = Object("Loose", {0, 0, 0});
    Box(loose, {1, 1, 1});
    auto* body = loose.AddComponent<RigidBody>();
    loose.SetActive(false);
    Steps(1);
    EXPECT_FALSE(world->IsHeldByStatic(*body, {0, 0, 1}));
}

}  // namespace
}  // namespace engine::testing
