// Being caught by the watcher: the verdict at the end of the grace time judges the racer by its move
// request of that moment, repeated reports are absorbed, and turning to stone cuts off what was going on.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/game/racers/racer_scene.h"

namespace game::testing {
namespace {

constexpr float kGrace = 0.3f;
constexpr glm::vec3 kRun{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kStand{0.0f, 0.0f, 0.0f};

class RacerStoneTest : public RacerScene {
protected:
    TestRacer* runner = nullptr;

    void SetUp() override {
        Load({Racer("Runner", "Untagged", "TestRacer", {0, 0, 0}),
              Racer("Other", "Untagged", "TestRacer", {0, 0, -1})});
        runner = Find<TestRacer>("Runner");
        runner->OnLevelStart();
        Steps(1);
    }
};

struct VerdictCase {
    const char* name;
    // From each time on (s after the strike), the racer requests this.
    std::vector<std::pair<float, glm::vec3>> requests;
    bool isFinishingMidway;
    bool turnsToStone;
};
void PrintTo(const VerdictCase& verdictCase, std::ostream* out) {
    *out << verdictCase.name;
}

class RacerVerdictTest : public RacerStoneTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(RacerVerdictTest, OnlyTheRequestAtTheEndOfTheGraceTimeCounts) {
    const VerdictCase& verdict = GetParam();
    runner->request = verdict.requests.front().second;
    Steps(1);
    runner->TurnIntoStone(kGrace);
    EXPECT_TRUE(runner->HasBeenDetected());
    const double struck = engine::Time::GameTime();
    size_t next = 1;
    while (engine::Time::GameTime() - struck < 0.5) {
        const double elapsed = engine::Time::GameTime() - struck;
        if (next < verdict.requests.size() && elapsed >= verdict.requests[next].first - 1e-4)
            runner->request = verdict.requests[next++].second;
        if (verdict.isFinishingMidway && elapsed >= 0.1 - 1e-4)
            runner->didFinish = true;
        Steps(1);
    }
    EXPECT_EQ(runner->HasTurnedToStone(), verdict.turnsToStone);
    EXPECT_EQ(runner->stonePoses, verdict.turnsToStone ? 1 : 0);
    EXPECT_FALSE(runner->HasBeenDetected()) << "the verdict has fallen";
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, RacerVerdictTest,
    ::testing::Values(
        VerdictCase{"MovingThroughout", {{0.0f, kRun}}, false, true},
        VerdictCase{"StoppedInTime", {{0.0f, kRun}, {0.1f, kStand}}, false, false},
        VerdictCase{"StoppedAndStartedAgain", {{0.0f, kRun}, {0.1f, kStand}, {0.2f, kRun}}, false, true},
        VerdictCase{"StandingWhenStruckMovingAtTheEnd", {{0.0f, kStand}, {0.2f, kRun}}, false, true},
        VerdictCase{"StoppedJustBeforeTheEnd", {{0.0f, kRun}, {0.26f, kStand}}, false, false},
        VerdictCase{"FinishedDuringTheGrace", {{0.0f, kRun}}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RacerStoneTest, TheVerdictFallsWhenTheGraceTimeIsOver) {
    runner->request = kRun;
    Steps(1);
    runner->TurnIntoStone(kGrace);
    Steps(14);  // 0.28 s
    EXPECT_FALSE(runner->HasTurnedToStone());
    EXPECT_TRUE(runner->HasBeenDetected());
    Steps(2);  // 0.32 s
    EXPECT_TRUE(runner->HasTurnedToStone());
    EXPECT_EQ(FadingTo(*runner), "StonePose");
    EXPECT_FALSE(runner->IsRoutineRunning("StoneDetectionRoutine"));
}

TEST_F(RacerStoneTest, ReportsWhileCaughtOrInStoneAreAbsorbedAndANewOneStartsAfterTheVerdict) {
    // A standing racer struck on every step: one verdict in 0.5 s, and the report right after it starts the
    // next one.
    int verdicts = 0;
    for (int step = 0; step < 25; ++step) {
        runner->TurnIntoStone(kGrace);
        Steps(1);
        if (!runner->HasBeenDetected())
            ++verdicts;
    }
    EXPECT_EQ(verdicts, 1);
    runner->TurnIntoStone(kGrace);
    EXPECT_TRUE(runner->HasBeenDetected());
    EXPECT_FALSE(runner->HasTurnedToStone());
    Steps(20);

    // A moving racer struck on every step turns to stone once and then ignores every report.
    runner->request = kRun;
    for (int step = 0; step < 40; ++step) {
        runner->TurnIntoStone(kGrace);
        Steps(1);
    }
    EXPECT_TRUE(runner->HasTurnedToStone());
    EXPECT_EQ(runner->stonePoses, 1);
    EXPECT_FALSE(runner->HasBeenDetected());
}

TEST_F(RacerStoneTest, AFinishedRacerIsNotCaught) {
    runner->request = kRun;
    runner->didFinish = true;
    runner->TurnIntoStone(kGrace);
    EXPECT_FALSE(runner->HasBeenDetected());
    Steps(20);
    EXPECT_FALSE(runner->HasTurnedToStone());
}

TEST_F(RacerStoneTest, TurningToStoneCutsTheHitReactionOffAndTheRunFadesInAgainAfterwards) {
    TestRacer* other = Find<TestRacer>("Other");  // behind the runner, facing it
    runner->request = kRun;
    Steps(1);
    runner->TurnIntoStone(kGrace);
    Steps(10);  // 0.2 s: the hit reaction (0.3 s) outlasts the verdict
    runner->ReceiveHitFromOther(*other);
    ASSERT_TRUE(runner->IsGettingHit());
    Steps(6);
    ASSERT_TRUE(runner->HasTurnedToStone());
    EXPECT_FALSE(runner->IsRoutineRunning("ReceiveHitRoutine"));
    EXPECT_FALSE(runner->IsGettingHit());

    // Free again (as a kind's stone pose would leave it): the next run request fades to "Running".
    runner->request = kStand;
    runner->OnLevelStart();
    Steps(40);
    runner->request = kRun;
    Steps(1);
    EXPECT_EQ(FadingTo(*runner), "Running");
}

}  // namespace
}  // namespace game::testing
