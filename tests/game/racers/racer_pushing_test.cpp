// Pushing crates: when a racer takes hold (sight and distance, inclusive bounds), how the crate is
// driven (straight along the track), when the racer lets go, and the crate's body coming and going.

#include <gtest/gtest.h>

#include "game/racers/pushable.h"
#include "tests/game/racers/racer_scene.h"

namespace game::testing {
namespace {

// Drives a runner and a crate through taking hold, pushing and letting go, and reads the outcome
// from the runner's push state, the crate's rigid body and the positions after a counted number of
// physics steps. Make has to come first in a test, since it loads the scene and fills the three
// pointers the other helpers use. The scene owns those objects, so the pointers are only good
// while the objects live. Touch then starts a hold, request steers the runner, and Steps lets the
// effects show. Some tests skip the runner's hold and call the crate directly.
class RacerPushingTest : public RacerScene {
protected:
    TestRacer* runner = nullptr;
    Pushable* crate = nullptr;
    engine::Collider* crateCollider = nullptr;

    // The ground's top lies at y = 0 (centre -0.5, height 1), so the unit crate rests on it when
    // its centre is at y = 0.5. A yaw of 0 faces the runner along +z, and 90 along +x.
    void Make(glm::vec3 cratePosition, const nlohmann::json& racerFields = nlohmann::json::object(),
              float racerYaw = 0.0f, glm::vec3 racerPosition = {0, 0.05f, 0}) {
        Load({{{"name", "Ground"},
               {"position", {0, -0.5, 0}},
               {"components", {{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}}}},
              {{"name", "Crate"},
               {"tag", "Pushable"},
               {"position", {cratePosition.x, cratePosition.y, cratePosition.z}},
               {"components", {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}, {{"type", "Pushable"}}}}},
              Racer("Runner", "Untagged", "TestRacer", racerPosition, racerFields, racerYaw)});
        runner = Find<TestRacer>("Runner");
        crate = Find<Pushable>("Crate");
        crateCollider = Find<engine::Collider>("Crate");
        runner->OnLevelStart();
    }
    // Delivers the contact by hand, so the hold rules can be tried at exact distances where the
    // colliders need not overlap.
    void Touch() { runner->GetGameObject().SendTriggerContact(*crateCollider); }
    // Looked up afresh on each call because the body comes and goes with the hold; null means the
    // crate has none.
    engine::RigidBody* CrateBody() { return crate->GetGameObject().GetComponent<engine::RigidBody>(); }
};

// The sight is compared with the cosine between the racer's facing and the direction to the crate.
// At {0.8, 0.6} the distance is 1 and the cosine 0.6, which just meets a sight of 0.6; {0.81,
// 0.59} gives about 0.589 and misses it.
struct HoldCase {
    const char* name;
    glm::vec3 crate;  // the racer stands at the origin facing +z
    float sight;
    bool isTaken;
};
void PrintTo(const HoldCase& holdCase, std::ostream* out) {
    *out << holdCase.name;
}

class RacerTakeHoldTest : public RacerPushingTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(RacerTakeHoldTest, TheCrateMustBeInSightAndInReachBothBoundsIncluded) {
    // The racer is raised to the crate's own height, so the distance between them is purely
    // horizontal and 1.7 is met exactly.
    Make(GetParam().crate, {{"pushableBreakSight", GetParam().sight}}, 0.0f, {0, 0.5f, 0});
    Touch();
    EXPECT_EQ(runner->IsPushing(), GetParam().isTaken);
    EXPECT_EQ(runner->TargetPushable() == crate, GetParam().isTaken);
    EXPECT_EQ(CrateBody() != nullptr, GetParam().isTaken);
    if (GetParam().isTaken) {
        ASSERT_NE(CrateBody(), nullptr);
        EXPECT_EQ(crate->body.Get(), CrateBody());
        EXPECT_EQ(CrateBody()->constraints, engine::RigidBodyConstraints::FreezeRotation);
        EXPECT_EQ(FadingTo(*runner), "Pushing");
    }
}

INSTANTIATE_TEST_SUITE_P(Holds, RacerTakeHoldTest,
                         ::testing::Values(HoldCase{"StraightAheadAtTheReach", {0, 0.5f, 1.7f}, 0.9f, true},
                                           HoldCase{"JustBeyondTheReach", {0, 0.5f, 1.71f}, 0.9f, false},
                                           HoldCase{"AtTheSightBound", {0.8f, 0.5f, 0.6f}, 0.6f, true},
                                           HoldCase{"JustOutsideTheSight", {0.81f, 0.5f, 0.59f}, 0.6f, false},
                                           HoldCase{"Behind", {0, 0.5f, -1.0f}, 0.9f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RacerPushingTest, NoHoldWhileInStoneOrOnACrateAlready) {
    Make({0, 0.5f, 1.2f});
    runner->request = {0, 0, 0.2f};  // slow enough not to reach the crate meanwhile
    Steps(1);
    runner->TurnIntoStone(0.3f);
    // 20 steps of 0.02 s make 0.4 s, past the 0.3 s given to TurnIntoStone.
    Steps(20);
    ASSERT_TRUE(runner->HasTurnedToStone());
    Touch();
    EXPECT_FALSE(runner->IsPushing());
    EXPECT_EQ(CrateBody(), nullptr);
}

TEST_F(RacerPushingTest, TheCrateSlidesStraightAlongTheTrackByThePushingStep) {
    Make({0, 0.5f, 1.2f});
    Touch();
    ASSERT_TRUE(runner->IsPushing());
    // Slightly to the right, longer than 1: the crate still only goes along z, by the step times the length.
    runner->request = {0.3f, 0, 1.0f};
    // The first steps of the push are left out of the measurement.
    Steps(3);
    const glm::vec3 from = PositionOf(*crate);
    const glm::vec3 racerFrom = PositionOf(*runner);
    Steps(10);
    const float length = glm::length(runner->request);
    // The request's length is sqrt(0.09 + 1) = 1.044, so ten steps of 0.01 carry the crate about
    // 0.104 along z.
    EXPECT_NEAR(PositionOf(*crate).z - from.z, 10 * 0.01f * length, 2e-4f);
    EXPECT_NEAR(PositionOf(*crate).x, 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(PositionOf(*runner), racerFrom), 10 * 0.01f * length, 2e-4f)
        << "the racer walks at its pushing speed";
    EXPECT_TRUE(runner->IsPushing());
}

TEST_F(RacerPushingTest, ACrateLevelWithTheRacerIsHeldButNotMoved) {
    // Turned to +x, the racer has the crate in sight, but the two share the same z, so there is no
    // side along the track to push it towards.
    Make({1.2f, 0.5f, 0.0f}, {}, 90.0f);
    Touch();
    ASSERT_TRUE(runner->IsPushing());
    runner->request = {0.2f, 0, 0};
    Steps(3);
    const glm::vec3 from = PositionOf(*crate);
    Steps(5);
    EXPECT_NEAR(glm::distance(PositionOf(*crate), from), 0.0f, 1e-4f);
    EXPECT_TRUE(runner->IsPushing());
}

struct LetGoCase {
    const char* name;
    int32_t how;  // 0 turn away, 1 crate out of reach, 2 turned to stone
};
void PrintTo(const LetGoCase& letGoCase, std::ostream* out) {
    *out << letGoCase.name;
}

class RacerLetGoTest : public RacerPushingTest, public ::testing::WithParamInterface<LetGoCase> {};

// Each case ends the hold differently, then shares the checks below: first the racer's state, then
// the crate's body, which outlives the hold briefly.
TEST_P(RacerLetGoTest, TheRacerLetsGoAtItsNextStepAndTheCrateLosesItsBodyAFrameLater) {
    Make({0, 0.5f, 1.2f});
    Touch();
    runner->request = {0, 0, 1};
    Steps(2);
    ASSERT_TRUE(runner->IsPushing());
    switch (GetParam().how) {
        case 0:
            runner->request = {1, 0, 0};
            Steps(1);  // the racer turns in this step; the next request finds the crate out of sight
            EXPECT_TRUE(runner->IsPushing());
            break;
        case 1:
            // A standing racer, so no push step carries the crate back.
            runner->request = {0, 0, 0};
            Steps(1);
            // The crate was about 1.2 away, so 2 more puts it well beyond the 1.7 reach.
            crate->GetTransform().SetPosition(PositionOf(*crate) + glm::vec3(0, 0, 2));
            break;
        case 2:
            runner->TurnIntoStone(0.3f);
            // 14 steps are 0.28 s, still short of the 0.3 s delay, so the hold must last; the two
            // shared steps below pass it.
            Steps(14);
            EXPECT_TRUE(runner->IsPushing());
            break;
    }
    Steps(2);
    EXPECT_FALSE(runner->IsPushing());
    EXPECT_EQ(runner->TargetPushable(), nullptr);
    // The next request fades to the racer's own locomotion: its run when moving, its idle when standing.
    if (GetParam().how == 0) {
        EXPECT_EQ(FadingTo(*runner), "Running");
    } else if (GetParam().how == 1) {
        EXPECT_EQ(FadingTo(*runner), "Idle");
    }
    // The body's removal is deferred, so it is checked only after further frames.
    Steps(2);
    EXPECT_EQ(CrateBody(), nullptr);
    EXPECT_FALSE(crate->body);
    const glm::vec3 left = PositionOf(*crate);
    Steps(10);
    EXPECT_NEAR(glm::distance(PositionOf(*crate), left), 0.0f, 1e-4f) << "the crate stays where it was left";
}

INSTANTIATE_TEST_SUITE_P(LetGo, RacerLetGoTest,
                         ::testing::Values(LetGoCase{"TurnedAway", 0}, LetGoCase{"OutOfReach", 1},
                                           LetGoCase{"TurnedToStone", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// OnDetach only marks the body for destruction, so an OnAttach in the same frame still finds it
// and adds no other. Once the frame is over the crate is left without a body, and Move has to
// supply one.
TEST_F(RacerPushingTest, TakingHoldAgainWithinTheFrameKeepsTheDoomedBodyAndTheNextPushAddsAFreshOne) {
    Make({0, 0.5f, 3.0f});
    crate->OnAttach(*runner);
    crate->OnDetach();
    crate->OnAttach(*runner);
    ASSERT_TRUE(crate->body);
    // The id is kept rather than the pointer, as a new body could be allocated at the old one's
    // address.
    const int32_t doomed = crate->body->InstanceId();
    Steps(2);
    EXPECT_FALSE(crate->body) << "the stored body was the one due for destruction";
    crate->Move({0, 0, 1}, 0.1f);
    ASSERT_TRUE(crate->body);
    EXPECT_NE(crate->body->InstanceId(), doomed);
    EXPECT_EQ(crate->body->constraints, engine::RigidBodyConstraints::FreezeRotation);
}

TEST_F(RacerPushingTest, ACratePushedWithoutEverBeingTakenGetsItsBodyFirst) {
    Make({0, 0.5f, 3.0f});
    crate->Move({0, 0, 1}, 0.5f);
    ASSERT_NE(CrateBody(), nullptr);
    EXPECT_EQ(CrateBody()->constraints, engine::RigidBodyConstraints::FreezeRotation);
    // The move shows in the position after a physics step: 3.0 + 1 * 0.5 = 3.5.
    Steps(1);
    EXPECT_NEAR(PositionOf(*crate).z, 3.5f, 0.02f);
}

TEST_F(RacerPushingTest, ARacerWhoseCrateIsGoneLetsGoAndRunsAgain) {
    Make({0, 0.5f, 1.2f});
    Touch();
    runner->request = {0, 0, 1};
    Steps(2);
    ASSERT_TRUE(runner->IsPushing());
    // Destroyed at once rather than at the frame's end, so the runner's very next step already
    // meets a missing target. The crate pointer must not be used after this.
    harness.GetScene().DestroyImmediate(&crate->GetGameObject());
    Steps(1);
    EXPECT_FALSE(runner->IsPushing());
    EXPECT_EQ(FadingTo(*runner), "Running");
}

TEST_F(RacerPushingTest, RunningIntoACrateTakesHoldThroughTheTrigger) {
    Make({0, 0.5f, 3.0f}, {}, 0.0f, {0, 0.05f, 0});
    runner->request = {0, 0, 1};
    // No Touch here: the runner's trigger sphere of radius 0.6 has to meet the crate's near face
    // at z = 2.5 by itself. The cap of 150 steps, 3 s, makes a missed contact fail the assertion
    // instead of looping forever.
    for (int step = 0; step < 150 && !runner->IsPushing(); ++step)
        Steps(1);
    ASSERT_TRUE(runner->IsPushing());
    EXPECT_LE(glm::distance(PositionOf(*runner), PositionOf(*crate)), 1.7f);
    const float z = PositionOf(*crate).z;
    Steps(20);
    // 20 steps of 0.01 would give 0.2; the lower bound leaves some slack.
    EXPECT_GT(PositionOf(*crate).z, z + 0.15f);
}

}  // namespace
}  // namespace game::testing
