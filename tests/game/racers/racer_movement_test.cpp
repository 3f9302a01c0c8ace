// Moving: what counts as a move, how far a step goes, which way the racer faces, and the locomotion
// fades a run and a stop issue.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/racers/racer_scene.h"

namespace game::testing {
namespace {

// Sets a TestRacer's request by hand, steps the scene and measures the distance covered, the
// facing and the animation fades that follow. Make loads a lone runner and starts its level, which
// has to happen before a request can move it. StepLength turns positions into a distance per step,
// and the parameterised cases compare that with the request's length times 0.02.
class RacerMovementTest : public RacerScene {
protected:
    TestRacer* runner = nullptr;

    void Make(const nlohmann::json& fields = nlohmann::json::object()) {
        Load({Racer("Runner", "Untagged", "TestRacer", {0, 0, 0}, fields)});
        runner = Find<TestRacer>("Runner");
        ASSERT_NE(runner, nullptr);
        runner->OnLevelStart();
    }

    // Distance covered per physics step over `steps` steps of the current request, once under way.
    float StepLength(int steps = 10) {
        // The first two steps are left out, because the racer may not yet be moving at the
        // requested speed.
        Steps(2);
        const glm::vec3 from = PositionOf(*runner);
        Steps(steps);
        return glm::distance(PositionOf(*runner), from) / static_cast<float>(steps);
    }
};

// A request of length above 0.1 should move the racer by that length times 0.02 per step. At or
// below 0.1 it counts as standing, and both expectations are false and zero.
struct MoveCase {
    const char* name;
    glm::vec3 request;
    bool isMoving;
    float stepLength;
};
void PrintTo(const MoveCase& moveCase, std::ostream* out) {
    *out << moveCase.name;
}

class RacerMoveRequestTest : public RacerMovementTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(RacerMoveRequestTest, ARequestLongerThanTheThresholdMovesByItsLengthTimesTheSpeed) {
    Make();
    runner->request = GetParam().request;
    EXPECT_NEAR(StepLength(), GetParam().stepLength, 1e-5f);
    EXPECT_EQ(runner->IsMobile(), GetParam().isMoving);
}

// The threshold is exclusive: 0.1 stands still and 0.1001 moves. The request {0.6, 0, 0.8} has
// length 1 and gives 0.02, while 2.5 gives 0.05, so a longer request is neither clamped nor
// normalised.
INSTANTIATE_TEST_SUITE_P(
    Requests, RacerMoveRequestTest,
    ::testing::Values(MoveCase{"Zero", {0, 0, 0}, false, 0.0f},
                      MoveCase{"ExactlyTheThreshold", {0.1f, 0, 0}, false, 0.0f},
                      MoveCase{"JustAboveTheThreshold", {0, 0, 0.1001f}, true, 0.1001f * 0.02f},
                      MoveCase{"UnitLength", {0.6f, 0, 0.8f}, true, 0.02f},
                      MoveCase{"LongerThanOneIsNotNormalised", {0, 0, 2.5f}, true, 0.05f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RacerMovementTest, TheRacerTurnsToFaceItsRequest) {
    Make();
    runner->request = {-1.0f, 0.0f, 0.0f};
    Steps(3);
    EXPECT_NEAR(glm::dot(runner->GetTransform().Forward(), glm::vec3(-1, 0, 0)), 1.0f, 1e-4f);
    // A zero request has no direction to face. Turning towards it would lose the facing, so the
    // racer has to keep the last one.
    runner->request = {0.0f, 0.0f, 0.0f};
    Steps(3);
    // Standing still keeps the last facing.
    EXPECT_NEAR(glm::dot(runner->GetTransform().Forward(), glm::vec3(-1, 0, 0)), 1.0f, 1e-4f);
}

TEST_F(RacerMovementTest, EachNewHeadingTurnsTheRacerAgain) {
    Make();
    // Back to a heading held before, and a heading that differs only in the sign of a zero.
    const glm::vec3 headings[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {0.6f, 0, -0.8f}, {-0.0f, 0, -1}, {0, 0, -1}};
    // Each heading is held for three steps and must be faced by the end of them. Returning to the
    // first heading would fail if the racer skipped directions it had faced before instead of only
    // the current one.
    for (const glm::vec3& heading : headings) {
        runner->request = heading;
        Steps(3);
        EXPECT_NEAR(glm::dot(runner->GetTransform().Forward(), glm::normalize(heading)), 1.0f, 1e-4f)
            << heading.x << ", " << heading.z;
    }
}

TEST_F(RacerMovementTest, RunningFadesWithTheRacersLengthAndStoppingAlwaysWithATenth) {
    // Half is chosen to differ clearly from the fixed tenth of the stop, so the two fades cannot
    // be mistaken for each other.
    Make({{"animationCrossFadeDuration", 0.5}});
    EXPECT_EQ(Playing(*runner), "Idle");
    EXPECT_EQ(FadingTo(*runner), "") << "a standing request while idle fades to nothing";

    runner->request = {0, 0, 1};
    Steps(1);
    EXPECT_EQ(FadingTo(*runner), "Running");
    EXPECT_NEAR(FadeFraction(*runner), 0.5f, 1e-4f);
    EXPECT_FALSE(runner->IsIdle());

    // Sixty steps are 1.2 s, in which the fade finishes and Running becomes the playing state. The
    // stop is then measured from a settled run, not from a half-finished fade.
    Steps(60);
    ASSERT_EQ(Playing(*runner), "Running");
    runner->request = {0, 0, 0};
    Steps(1);
    EXPECT_EQ(FadingTo(*runner), "Idle");
    EXPECT_NEAR(FadeFraction(*runner), 0.1f, 1e-4f) << "the stop ignores animationCrossFadeDuration";
    EXPECT_TRUE(runner->IsIdle());

    Steps(60);
    ASSERT_EQ(Playing(*runner), "Idle");
    // The request has been zero all along. If each standing step issued its own fade, one would be
    // under way here.
    Steps(5);
    EXPECT_EQ(FadingTo(*runner), "") << "later standing requests issue no fade";
}

TEST_F(RacerMovementTest, ARacerWithoutABodyIgnoresMoveRequests) {
    nlohmann::json racer = Racer("Runner", "Untagged", "TestRacer", {0, 0, 0});
    // Removal goes by position in the component list, so this index depends on the order in which
    // Racer writes the components.
    racer["components"].erase(2);  // the RigidBody
    Load({racer});
    runner = Find<TestRacer>("Runner");
    runner->OnLevelStart();
    runner->request = {0, 0, 1};
    Steps(10);
    EXPECT_FALSE(runner->IsMobile());
    EXPECT_EQ(PositionOf(*runner), glm::vec3(0.0f));
    // The request has to be dropped before it reaches the animation too, or the racer would run on
    // the spot.
    EXPECT_EQ(FadingTo(*runner), "");
}

TEST_F(RacerMovementTest, StartingTheRaceFindsTheBodyAndAnimatorAndClearsTheFinish) {
    Make();
    // Set by hand to stand for a race already finished. The second start must clear it and leave
    // the movement routine running, although the level was started once before in Make.
    runner->didFinish = true;
    runner->OnLevelStart();
    EXPECT_FALSE(runner->didFinish);
    EXPECT_TRUE(runner->IsRoutineRunning("MovementRoutine"));
    runner->request = {0, 0, 1};
    EXPECT_GT(StepLength(), 0.0f) << "the body was found on the racer's own object";
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

}  // namespace
}  // namespace game::testing
