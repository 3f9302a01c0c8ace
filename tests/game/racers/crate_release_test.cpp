// Letting go of a crate: the stone verdict makes the player's racer and a computer racer alike let go of
// the crate they push, and a crate let go loses its body exactly one frame's duration later, however long
// that frame was.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/joystick.h"
#include "game/racers/ai.h"
#include "game/racers/player.h"
#include "game/racers/pushable.h"
#include "tests/game/racers/racer_scene.h"

namespace game::testing {
namespace {

class CrateReleaseTest : public RacerScene {
protected:
    Pushable* crate = nullptr;

    void Make(nlohmann::json racer) {
        Load({{{"name", "Ground"},
               {"position", {0, -0.5, 0}},
               {"components", {{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}}}},
              {{"name", "Crate"},
               {"tag", "Pushable"},
               {"position", {0, 0.5f, 1.2f}},
               {"components", {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}, {{"type", "Pushable"}}}}},
              std::move(racer)});
        crate = Find<Pushable>("Crate");
        Steps(1);
    }
    engine::RigidBody* CrateBody() { return crate->GetGameObject().GetComponent<engine::RigidBody>(); }
    void TakeHold(BaseCharacter& racer) {
        racer.GetGameObject().SendTriggerContact(*Find<engine::Collider>("Crate"));
        ASSERT_TRUE(racer.IsPushing());
        ASSERT_NE(CrateBody(), nullptr);
    }
};

struct KindCase {
    const char* name;
    bool isPlayer;
};

void PrintTo(const KindCase& kindCase, std::ostream* out) {
    *out << kindCase.name;
}

class CrateVerdictTest : public CrateReleaseTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(CrateVerdictTest, TurningToStoneLetsGoOfTheCrate) {
    BaseCharacter* racer = nullptr;
    if (GetParam().isPlayer) {
        Make(PlayerRacer({0, 0.05f, 0}));
        racer = Find<Player>("Player");
        racer->OnLevelStart();
        TakeHold(*racer);
        // Pushing forward with a finger on the stick.
        pointer->Down(kJoystickCentre, 1);
        pointer->DragTo(kJoystickCentre + glm::vec2(0, 80), 1, 1);
    } else {
        // Never stops in time (the draw over the maximum never exceeds 1), and stays stone a while.
        Make(Racer("Runner", "AI", "AI", {0, 0.05f, 0},
                   {{"freezeAvoidanceRange", {{"min", 0}, {"max", 1}}},
                    {"freezeAvoidanceResult", 1.0},
                    {"stonePoseStayInterval", {{"min", 5}, {"max", 5}}}}));
        racer = Find<AI>("Runner");
        racer->OnLevelStart();
        TakeHold(*racer);
    }
    Steps(5);
    ASSERT_TRUE(racer->IsMobile());
    ASSERT_TRUE(racer->IsPushing()) << "still pushing on its way";
    const float crateBefore = PositionOf(*crate).z;
    ASSERT_GT(crateBefore, 1.2f) << "the crate is being pushed";

    racer->TurnIntoStone(0.3f);
    for (int step = 0; step < 30 && !racer->HasTurnedToStone(); ++step)
        Steps(1);
    ASSERT_TRUE(racer->HasTurnedToStone());
    EXPECT_FALSE(racer->IsPushing());
    EXPECT_EQ(racer->TargetPushable(), nullptr);
    Steps(2);
    EXPECT_EQ(CrateBody(), nullptr) << "the crate was let go and lost its body";
    const glm::vec3 left = PositionOf(*crate);
    Steps(20);
    EXPECT_NEAR(glm::distance(PositionOf(*crate), left), 0.0f, 1e-4f) << "nobody pushes it any more";
}

INSTANTIATE_TEST_SUITE_P(Kinds, CrateVerdictTest,
                         ::testing::Values(KindCase{"Player", true}, KindCase{"ComputerRacer", false}),
                         [](const auto& info) { return std::string(info.param.name); });

class CrateBodyDelayTest : public CrateReleaseTest, public ::testing::WithParamInterface<float> {};

TEST_P(CrateBodyDelayTest, TheBodyGoesOneFramesDurationAfterTheRacerLetsGo) {
    const float frame = GetParam();
    Make(Racer("Runner", "Untagged", "TestRacer", {0, 0.05f, 0}));
    auto* runner = Find<TestRacer>("Runner");
    runner->OnLevelStart();
    TakeHold(*runner);
    harness.GetRuntime().SetHeadlessDelta(frame);
    Steps(1);  // a frame of that length, the racer standing with the crate
    ASSERT_TRUE(runner->IsPushing());

    crate->OnDetach();
    // Shorter frames from now on, a fifth of the one the crate was let go in.
    harness.GetRuntime().SetHeadlessDelta(frame / 5.0f);
    Steps(4);
    EXPECT_NE(CrateBody(), nullptr) << "four fifths of the frame's duration later the body is still there";
    Steps(2);
    EXPECT_EQ(CrateBody(), nullptr) << "six fifths later it is gone";
    EXPECT_FALSE(crate->body);
}

INSTANTIATE_TEST_SUITE_P(Frames, CrateBodyDelayTest, ::testing::Values(0.02f, 0.1f, 0.25f),
                         [](const auto& info) {
                             return "Frame" + std::to_string(static_cast<int>(info.param * 1000)) + "ms";
                         });

}  // namespace
}  // namespace game::testing
