// The knock-back of a landed blow is the struck racer's own: its forceMultiplier and its forceMode, with
// its mass, whatever the attacker's are. Crossing the finish ends any knock-back and spin at once.

#include <gtest/gtest.h>

#include <string>

#include "tests/game/racers/racer_scene.h"

namespace game::testing {
namespace {

struct KnockCase {
    const char* name;
    float multiplier;
    engine::ForceMode mode;
    float mass;
    // Speed away from the attacker after one physics step.
    float speed;
};

void PrintTo(const KnockCase& knockCase, std::ostream* out) {
    *out << knockCase.name;
}

class RacerKnockBackTest : public RacerScene, public ::testing::WithParamInterface<KnockCase> {};

TEST_P(RacerKnockBackTest, TheStruckRacersOwnStrengthAndModeAreApplied) {
    const KnockCase& knock = GetParam();
    // The attacker carries far stronger values of its own, in another mode: none of them may be used.
    nlohmann::json attacker =
        Racer("Attacker", "AI", "TestRacer", {0, 0, -3}, {{"forceMultiplier", 40.0}, {"forceMode", 2}});
    nlohmann::json victim =
        Racer("Victim", "AI", "TestRacer", {0, 0, 0},
              {{"forceMultiplier", knock.multiplier}, {"forceMode", static_cast<int>(knock.mode)}});
    victim["components"][2]["mass"] = knock.mass;
    Load({attacker, victim});
    auto* hitter = Find<TestRacer>("Attacker");
    auto* struck = Find<TestRacer>("Victim");
    hitter->OnLevelStart();
    struck->OnLevelStart();
    Steps(1);

    struck->ReceiveHitFromOther(*hitter);
    Steps(1);
    const glm::vec3 velocity = struck->GetGameObject().GetComponent<engine::RigidBody>()->Velocity();
    EXPECT_NEAR(velocity.z, knock.speed, 1e-3f) << "away from the attacker";
    EXPECT_NEAR(velocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(hitter->GetGameObject().GetComponent<engine::RigidBody>()->Velocity()), 0.0f,
                1e-4f)
        << "the attacker is not pushed";
}

INSTANTIATE_TEST_SUITE_P(
    Racers, RacerKnockBackTest,
    ::testing::Values(
        KnockCase{"TheDefaultImpulse", 1.5f, engine::ForceMode::Impulse, 1.0f, 1.5f},
        KnockCase{"AStrongerImpulseOnAHeavierRacer", 3.0f, engine::ForceMode::Impulse, 2.0f, 1.5f},
        KnockCase{"AVelocityChangeIgnoresTheMass", 2.0f, engine::ForceMode::VelocityChange, 4.0f, 2.0f},
        // A force is spread over the coming step of 0.02 s.
        KnockCase{"AForceOverOneStep", 5.0f, engine::ForceMode::Force, 2.0f, 0.05f},
        KnockCase{"AnAccelerationOverOneStep", 5.0f, engine::ForceMode::Acceleration, 2.0f, 0.1f}),
    [](const auto& info) { return std::string(info.param.name); });

class RacerFinishStopTest : public RacerScene {};

TEST_F(RacerFinishStopTest, CrossingTheFinishEndsTheKnockBackAndTheSpin) {
    // A body free to turn, so that a spin can be seen.
    nlohmann::json racer = Racer("Runner", "AI", "TestRacer", {0, 0, 0});
    racer["components"][2]["constraints"] = 0;
    nlohmann::json finish = {
        {"name", "Finish"},
        {"tag", "Finish"},
        {"position", {0, 0, 30}},
        {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {4, 4, 1}}}}}};
    Load({racer, finish});
    auto* runner = Find<TestRacer>("Runner");
    auto* body = runner->GetGameObject().GetComponent<engine::RigidBody>();
    runner->OnLevelStart();
    Steps(1);
    body->SetVelocity({3.0f, 0.0f, 4.0f});
    body->SetAngularVelocity({0.0f, 5.0f, 0.0f});
    Steps(1);
    ASSERT_GT(glm::length(body->Velocity()), 4.0f);
    ASSERT_GT(glm::length(body->AngularVelocity()), 4.0f);

    runner->GetGameObject().SendTriggerContact(*Find<engine::Collider>("Finish"));
    ASSERT_TRUE(runner->didFinish);
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(body->AngularVelocity(), glm::vec3(0.0f));
    const glm::vec3 at = PositionOf(*runner);
    const float yaw = YawOf(*runner);
    Steps(10);
    EXPECT_NEAR(glm::distance(PositionOf(*runner), at), 0.0f, 1e-4f) << "it stands where it crossed";
    EXPECT_NEAR(YawOf(*runner), yaw, 1e-3f) << "and no longer turns";
}

}  // namespace
}  // namespace game::testing
