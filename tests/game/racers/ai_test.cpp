// Computer racers: their names, the heading decisions (finish, obstacle ahead, finish hidden), the stop
// decision when the watcher catches them, and the stone pose they leave by themselves.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/presentation/name_manager.h"
#include "game/racers/ai.h"
#include "tests/game/racers/racer_scene.h"

namespace game::testing {
namespace {

// Runs computer racers through a physics scene and checks what they decide. Starting the level
// makes a racer choose a heading at once; from then on it moves every step and reconsiders the
// heading at intervals. When it is caught, a random draw decides whether it stops in time or keeps
// running and turns to stone. The plain fixture places racers and walls, and the derived ones add
// a body, a particle effect and parameters for the stop and stone tests. One step lasts 0.02 s and
// moves a racer by 0.02, and most of the numbers below follow from that.
const nlohmann::json kProbeObstacles = {{"layers", {"Obstacle"}}};

// Adds builders for walls and racers to the shared racer scene, along with a way to wait for a
// condition in whole steps.
class AITest : public RacerScene {
protected:
    // A wall on the obstacle layer: `size` centred at `at`.
    static nlohmann::json Wall(const std::string& name, glm::vec3 at, glm::vec3 size) {
        // The collider is centred on the position, so its near face lies half the depth closer: a
        // wall at z 1.5 with depth 1 begins at z 1.
        return {{"name", name},
                {"layer", kObstacleLayer},
                {"position", {at.x, at.y, at.z}},
                {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}}}};
    }
    static nlohmann::json Runner(const std::string& name, glm::vec3 at, const nlohmann::json& fields = {},
                                 float yaw = 0.0f) {
        // Left out, the fields are a null JSON value; it is replaced by an empty object so that
        // Racer receives an object in either case.
        return Racer(name, "AI", "AI", at, fields.is_object() ? fields : nlohmann::json::object(), yaw);
    }
    // Steps until `done` holds, at most `limit` steps; false when it never did.
    template <class Done>
    bool StepUntil(Done done, int limit = 200) {
        // The condition is tested before each step, so one that already holds costs no step. The
        // test after the loop covers the effect of the last step.
        for (int step = 0; step < limit; ++step) {
            if (done())
                return true;
            Steps(1);
        }
        return done();
    }
    // Turns a heading into a unit vector on the ground for comparison. The flattened vector must
    // not be zero, because normalizing it would divide by zero.
    static glm::vec3 Planar(const glm::vec3& v) { return glm::normalize(engine::Flat(v)); }
};

TEST_F(AITest, EachRacerDrawsANameOfItsGenderBeforeItsFirstFrame) {
    Load({Runner("Him", {-2, 0, 0}, {{"gender", 0}}), Runner("Her", {2, 0, 0}, {{"gender", 1}}),
          Runner("Them", {4, 0, 0}, {{"gender", 7}})});
    AI* him = Find<AI>("Him");
    // The name is drawn when the scene first runs, not while it loads, so the default text is
    // still there.
    EXPECT_EQ(him->CharacterName(), "YOU") << "not before the first frame";
    Steps(1);
    const auto& male = NameManager::AllMaleNames();
    const auto& female = NameManager::AllFemaleNames();
    EXPECT_NE(std::find(male.begin(), male.end(), him->CharacterName()), male.end());
    for (const char* path : {"Her", "Them"}) {
        const std::string& name = Find<AI>(path)->CharacterName();
        EXPECT_NE(std::find(female.begin(), female.end(), name), female.end()) << path;
    }
    // Gender 7 draws from the female pool as well, and a drawn name leaves the pool, so the two
    // must differ.
    EXPECT_NE(Find<AI>("Her")->CharacterName(), Find<AI>("Them")->CharacterName());
}

TEST_F(AITest, AFreeWayHeadsForTheFinishWithTheRandomOffset) {
    // With equal minimum and maximum the random offset is fixed, which makes the heading
    // predictable.
    Load({Runner("Runner", {0, 0, 0}, {{"directionRandomizer", {{"min", {3, 9, 0}}, {"max", {3, 9, 0}}}}})});
    AI* runner = Find<AI>("Runner");
    runner->OnLevelStart();
    // Only x and z of the offset count; the finish line stands at (0, 0, 30).
    EXPECT_EQ(runner->LastDirection(), glm::vec3(3, 0, 30));
    // The racer gets under way first, so that the ten measured steps are all full ones.
    Steps(2);
    const glm::vec3 from = PositionOf(*runner);
    Steps(10);
    // The stored heading is over 30 long, but the average move per step must be 0.02 along its
    // unit vector.
    EXPECT_NEAR(
        glm::distance((PositionOf(*runner) - from) / 10.0f, glm::normalize(glm::vec3(3, 0, 30)) * 0.02f),
        0.0f, 1e-4f);
}

TEST_F(AITest, AnObstacleCloseAheadTurnsTheRacerAlongItsFaceToEitherSide) {
    // The wall's face is 1 ahead, within the probe's reach, and its width runs from x -15 to 15,
    // which covers all eight racers between -7 and 7.
    std::vector<nlohmann::json> objects = {Wall("Wall", {0, 1, 1.5f}, {30, 2, 1})};
    for (int i = 0; i < 8; ++i)
        objects.push_back(Runner("R" + std::to_string(i), {-7.0f + 2.0f * static_cast<float>(i), 0, 0},
                                 {{"rayMask", kProbeObstacles}}));
    Load(objects);
    std::set<float> sides;
    for (int i = 0; i < 8; ++i) {
        AI* runner = Find<AI>("R" + std::to_string(i));
        runner->OnLevelStart();
        const glm::vec3 heading = runner->LastDirection();
        // The new heading is a unit vector along the wall, pointing to +x or -x, with nothing left
        // of the direction towards the finish.
        EXPECT_NEAR(std::abs(heading.x), 1.0f, 1e-5f) << i;
        EXPECT_NEAR(heading.z, 0.0f, 1e-5f) << i;
        // The set compares floats exactly, so a size of 2 also means that racers choosing the same
        // side get an identical value.
        sides.insert(heading.x);
    }
    EXPECT_EQ(sides.size(), 2u) << "both sides are drawn";
}

TEST_F(AITest, AnObstacleBeyondTheProbesReachDoesNotCount) {
    Load({Wall("Wall", {0, 1, 2.0f}, {30, 2, 1}),  // its face 1.5 ahead: beyond the reach of 1
          Runner("Runner", {0, 0, 0}, {{"rayMask", kProbeObstacles}})});
    AI* runner = Find<AI>("Runner");
    runner->OnLevelStart();
    EXPECT_EQ(runner->LastDirection(), glm::vec3(0, 0, 30));
}

TEST_F(AITest, AFreeWayAheadWithTheFinishHiddenKeepsTheHeading) {
    // Facing +x along a wall that stands between the racer and the finish.
    Load({Wall("Wall", {4, 1, 1.2f}, {10, 2, 1}),
          Runner("Runner", {0, 0, 0}, {{"rayMask", kProbeObstacles}}, 90.0f)});
    AI* runner = Find<AI>("Runner");
    runner->OnLevelStart();
    EXPECT_NEAR(glm::distance(runner->LastDirection(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    // Long enough for several more decisions, one at most every five steps; each must keep the
    // heading. Twenty steps of 0.02 make 0.4, hence the bound of 0.3 below.
    Steps(20);
    EXPECT_NEAR(glm::distance(runner->LastDirection(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_GT(PositionOf(*runner).x, 0.3f);
}

TEST_F(AITest, AHeadingKeptWhileTheFinishIsHiddenIsStillAStepOfTheUsualLength) {
    // The first decision stores the long way to the finish, (30, 0, 30) with the offset; a wall then
    // hides the finish (straight ahead in z) but not the racer's own way (the diagonal), so the next
    // decision keeps that heading. Used as stored, its length of 42 would make every step 42 times long.
    nlohmann::json wall = Wall("Wall", {-0.975f, 1, 0.8f}, {2.05f, 2, 0.2f});
    // Inactive at first, so the first decision still finds the way to the finish free and stores
    // the long heading.
    wall["active"] = false;
    Load({wall, Runner("Runner", {0, 0, 0},
                       {{"rayMask", kProbeObstacles},
                        {"directionRandomizer", {{"min", {30, 0, 0}}, {"max", {30, 0, 0}}}}})});
    AI* runner = Find<AI>("Runner");
    runner->OnLevelStart();
    ASSERT_EQ(runner->LastDirection(), glm::vec3(30, 0, 30));
    harness.GetScene().Find("Wall")->SetActive(true);
    Steps(6);  // the second decision falls at the fifth step
    EXPECT_EQ(runner->LastDirection(), glm::vec3(30, 0, 30)) << "the heading is kept, not re-decided";
    const glm::vec3 from = PositionOf(*runner);
    // Measured after the second decision and before a third can fall, so both steps use the kept
    // heading.
    Steps(2);
    EXPECT_NEAR(glm::distance((PositionOf(*runner) - from) / 2.0f, Planar({1, 0, 1}) * 0.02f), 0.0f, 1e-4f);
}

TEST_F(AITest, AnEmptyProbeMaskSeesNoObstacle) {
    // The same wall as in the turning test, equally close. Only the probe's mask is left out, so
    // the unchanged heading is due to the mask.
    Load({Wall("Wall", {0, 1, 1.5f}, {30, 2, 1}), Runner("Runner", {0, 0, 0})});
    AI* runner = Find<AI>("Runner");
    runner->OnLevelStart();
    EXPECT_EQ(runner->LastDirection(), glm::vec3(0, 0, 30));
}

TEST_F(AITest, HeadingsAreDecidedAtMostEveryTenthOfASecondAndMovesMadeEveryStep) {
    // The wide offset gives practically every decision a different heading, so a changed heading
    // can serve as the sign that a decision was made.
    Load({Runner("Runner", {0, 0, 0},
                 {{"directionRandomizer", {{"min", {-20, 0, 0}}, {"max", {20, 0, 0}}}}})});
    AI* runner = Find<AI>("Runner");
    runner->OnLevelStart();
    std::vector<int> decisions;
    glm::vec3 heading = runner->LastDirection();
    int moves = 0;
    for (int step = 1; step <= 50; ++step) {
        const glm::vec3 before = PositionOf(*runner);
        Steps(1);
        // A full move is 0.02 long; the lower limit of 0.015 leaves room for rounding but does not
        // count a standing racer.
        moves += glm::distance(PositionOf(*runner), before) > 0.015f ? 1 : 0;
        if (runner->LastDirection() != heading) {
            decisions.push_back(step);
            heading = runner->LastDirection();
        }
    }
    // 50 steps are 1 s, which allows ten decisions at most. Seven leaves some slack and still
    // shows that the racer goes on deciding.
    EXPECT_GE(decisions.size(), 7u);
    for (size_t i = 1; i < decisions.size(); ++i)
        EXPECT_GE(decisions[i] - decisions[i - 1], 5) << "0.1 s is five steps";
    // One step of the fifty may pass without a move.
    EXPECT_GE(moves, 49);
}

// Prepares a single running racer with a body whose material can change and a particle effect for
// breaking out, so that a test only has to supply the stop and stone parameters.
class AIStopTest : public AITest {
protected:
    AI* runner = nullptr;

    void Make(const nlohmann::json& fields) {
        nlohmann::json racer = Runner("Runner", {0, 0, 0}, fields);
        racer["children"] = {
            {{"name", "Body"}, {"components", {{{"type", "MeshRenderer"}, {"materials", {"ground"}}}}}},
            {{"name", "Shards"},
             {"components", {{{"type", "ParticleSystem"}, {"isPlayingOnActivate", false}}}}}};
        // The fields go into the racer's fifth component by position. If Racer lists its
        // components in another order, this index has to change with it.
        racer["components"][4]["meshMaterialData"] = {
            {{"renderer", "Runner/Body"}, {"defaultMaterials", {"ground"}}, {"stoneMaterials", {"stone"}}}};
        racer["components"][4]["stoneBreakParticle"] = "Runner/Shards";
        Load({racer});
        runner = Find<AI>("Runner");
        runner->OnLevelStart();
        Steps(40);  // well under way
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on, with the
        // failure recorded.
        ASSERT_EQ(Playing(*runner), "Running");
    }
    // Tells which look the racer wears: "ground" is its normal material in this scene and "stone"
    // the one for the pose.
    std::string BodyLook() {
        return Find<engine::MeshRenderer>("Runner/Body")->SharedMaterials().front()->AssetName();
    }
};

TEST_F(AIStopTest, ADrawAboveTheThresholdStopsTheRacerInTime) {
    // A range from 1 to 1 makes the draw over the maximum exactly 1, above the default threshold,
    // so the stop is certain. The long restart delay keeps the racer standing beyond the grace
    // time.
    Make({{"freezeAvoidanceRange", {{"min", 1}, {"max", 1}}}, {"freezeAvoidanceMoveRestartDelay", 1.0}});
    runner->TurnIntoStone(0.3f);
    EXPECT_TRUE(runner->IsRecovering());
    EXPECT_FALSE(runner->IsMobile());
    EXPECT_TRUE(runner->IsIdle());
    EXPECT_FALSE(runner->IsRoutineRunning("MovementRoutine"));
    EXPECT_TRUE(runner->IsRoutineRunning("StonePoseRecoverRoutine"));
    EXPECT_EQ(FadingTo(*runner), "Idle");
    const glm::vec3 at = PositionOf(*runner);
    // 30 steps are 0.6 s: past the grace time of 0.3 s, but before the restart after 1 s.
    Steps(30);
    EXPECT_FALSE(runner->HasTurnedToStone()) << "standing when the grace time ran out";
    // Up to one step of 0.02 is allowed, for a move requested before the stop.
    EXPECT_NEAR(glm::distance(PositionOf(*runner), at), 0.0f, 0.021f);

    // The restart: its first request is made at once, without the run fade; the next one fades.
    ASSERT_TRUE(StepUntil([&] { return !runner->IsRecovering(); }));
    EXPECT_FALSE(runner->HasBeenDetected());
    EXPECT_TRUE(runner->IsMobile());
    EXPECT_TRUE(runner->IsRoutineRunning("MovementRoutine"));
    EXPECT_NE(FadingTo(*runner), "Running");
    Steps(1);
    EXPECT_EQ(FadingTo(*runner), "Running");
}

// A threshold for the draw and whether the racer should stop with it. The pair 1.0 and 0.99 sits
// right at the limit.
struct StopCase {
    const char* name;
    float result;
    bool stops;
};
void PrintTo(const StopCase& stop, std::ostream* out) {
    *out << stop.name;
}

// The base fixture is already a test class, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class AIStopThresholdTest : public AIStopTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(AIStopThresholdTest, TheDrawMustExceedTheThreshold) {
    // The draw over the range's maximum is exactly 1 here.
    Make({{"freezeAvoidanceRange", {{"min", 2}, {"max", 2}}}, {"freezeAvoidanceResult", GetParam().result}});
    // With a draw of 2 / 2 = 1, a threshold of 1.0 does not stop the racer and 0.99 does: the
    // comparison is strict.
    runner->TurnIntoStone(0.3f);
    EXPECT_EQ(runner->IsRecovering(), GetParam().stops);
    EXPECT_EQ(runner->IsMobile(), !GetParam().stops);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, AIStopThresholdTest,
                         ::testing::Values(StopCase{"DrawEqualsTheThreshold", 1.0f, false},
                                           StopCase{"DrawAboveTheThreshold", 0.99f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AITest, WithARangeFromZeroAboutHalfOfTheDetectionsStop) {
    // Forty racers 2 apart, from x -40 to 38, each with its own draw between 0 and 4. Divided by
    // the maximum, that is a value from 0 to 1.
    std::vector<nlohmann::json> objects;
    for (int i = 0; i < 40; ++i)
        objects.push_back(Runner("R" + std::to_string(i), {-40.0f + 2.0f * static_cast<float>(i), 0, 0},
                                 {{"freezeAvoidanceRange", {{"min", 0}, {"max", 4}}}}));
    Load(objects);
    int stops = 0;
    for (int i = 0; i < 40; ++i) {
        AI* runner = Find<AI>("R" + std::to_string(i));
        runner->OnLevelStart();
        Steps(1);
        runner->TurnIntoStone(0.3f);
        // The outcome is known as soon as the catch returns, so it is counted before the next
        // racer starts.
        stops += runner->IsRecovering() ? 1 : 0;
    }
    // With a threshold of one half about 20 stops are expected. The standard deviation is near
    // 3.2, so 12 to 28 allows roughly two and a half of them either way.
    EXPECT_GE(stops, 12);
    EXPECT_LE(stops, 28);
}

// Compares the restart delay with the grace time of 0.3 s. A delay of 0.1 s has the racer moving
// again when the verdict falls; with 0.5 s it is still standing.
struct RestartCase {
    const char* name;
    float restartDelay;
    bool turnsToStone;
};
void PrintTo(const RestartCase& restart, std::ostream* out) {
    *out << restart.name;
}

class AIRestartTest : public AIStopTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(AIRestartTest, ARacerThatRunsAgainBeforeTheGraceTimeEndsIsStillCaught) {
    Make({{"freezeAvoidanceRange", {{"min", 1}, {"max", 1}}},
          {"freezeAvoidanceMoveRestartDelay", GetParam().restartDelay},
          {"stonePoseStayInterval", {{"min", 1}, {"max", 1}}}});
    runner->TurnIntoStone(0.3f);
    ASSERT_TRUE(runner->IsRecovering());
    // 20 steps are 0.4 s, after the verdict at 0.3 s and before the longer restart at 0.5 s. The
    // stone pose lasts 1 s, so a caught racer is still in it.
    Steps(20);
    EXPECT_EQ(runner->HasTurnedToStone(), GetParam().turnsToStone);
}

INSTANTIATE_TEST_SUITE_P(Restarts, AIRestartTest,
                         ::testing::Values(RestartCase{"TheDefaultTenthOfASecond", 0.1f, true},
                                           RestartCase{"LongerThanTheGrace", 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AIStopTest, InStoneTheRacerStandsForTheDrawnTimeThenBreaksOutAndRunsOn) {
    // The draw over the maximum cannot exceed 1 and the threshold is 1, so the strict comparison
    // never lets this racer stop.
    Make({{"freezeAvoidanceRange", {{"min", 0}, {"max", 1}}},
          {"freezeAvoidanceResult", 1.0},  // never stops in time
          {"stonePoseStayInterval", {{"min", 0.5}, {"max", 0.5}}}});
    runner->TurnIntoStone(0.3f);
    ASSERT_TRUE(StepUntil([&] { return runner->HasTurnedToStone(); }));
    EXPECT_EQ(BodyLook(), "stone");
    EXPECT_FALSE(runner->IsRoutineRunning("MovementRoutine"));
    EXPECT_EQ(FadingTo(*runner), "StonePose");
    const glm::vec3 at = PositionOf(*runner);
    auto* shards = Find<engine::ParticleSystem>("Runner/Shards");
    Steps(23);  // 0.46 s
    EXPECT_TRUE(runner->HasTurnedToStone());
    EXPECT_FALSE(shards->IsPlaying());
    EXPECT_NEAR(glm::distance(PositionOf(*runner), at), 0.0f, 0.021f) << "standing in stone";
    // A catch during the pose must leave no mark. Otherwise a new grace time would start and could
    // catch the racer right after it breaks out.
    runner->TurnIntoStone(0.3f);
    EXPECT_FALSE(runner->HasBeenDetected()) << "a stone racer ignores the watcher";

    // The pose lasts 0.5 s, or 25 steps, and 23 have passed. The limit of 5 leaves a few steps of
    // tolerance but fails if the second catch had prolonged the pose.
    ASSERT_TRUE(StepUntil([&] { return !runner->HasTurnedToStone(); }, 5));
    EXPECT_TRUE(shards->IsPlaying());
    EXPECT_EQ(BodyLook(), "ground");
    EXPECT_TRUE(runner->IsRoutineRunning("MovementRoutine"));
    Steps(1);
    EXPECT_EQ(FadingTo(*runner), "Running");
    Steps(10);
    // Eleven or more steps of 0.02 make at least 0.2, so 0.15 allows for a slow first step and
    // still rules out a racer that stands.
    EXPECT_GT(glm::distance(PositionOf(*runner), at), 0.15f) << "running on";
}

}  // namespace
}  // namespace game::testing
