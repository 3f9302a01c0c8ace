// A pushed crate that runs into a static solid says so once per crash, with the momentum the crash took:
// not while it is pressed on against the wall, not when it starts from against the wall, not on open
// ground, and not for a nudge under the crate's threshold.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/physics/rigid_body.h"
#include "engine/ui/joystick.h"
#include "game/racers/player.h"
#include "game/racers/pushable.h"
#include "tests/game/racers/racer_scene.h"

namespace game::testing {
namespace {

struct WallCase {
    const char* name;
    // The wall's near face (z, m); none for open ground.
    std::optional<float> wallFace;
    // The racer's push step (m per physics step of 0.02 s) and the crate's threshold (N·s).
    float pushStep;
    float hitImpulse;
    // Crashes heard over the whole push, pressed on against the wall long after.
    int expectedHits;
};

void PrintTo(const WallCase& wallCase, std::ostream* out) {
    *out << wallCase.name;
}

class CrateWallHitTest : public RacerScene, public ::testing::WithParamInterface<WallCase> {};

// The crate (1 m) starts with its near face 0.5 m ahead of the racer and its far face at z = 1.7.
constexpr float kCrateFarFace = 1.7f;

TEST_P(CrateWallHitTest, ACrashIsHeardOncePerImpactHardEnough) {
    const WallCase& wallCase = GetParam();
    std::vector<nlohmann::json> objects = {
        {{"name", "Ground"},
         {"position", {0, -0.5, 0}},
         {"components", {{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}}}},
        {{"name", "Crate"},
         {"tag", "Pushable"},
         {"position", {0, 0.5f, 1.2f}},
         {"components",
          {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}},
           {{"type", "Pushable"}, {"hitImpulse", wallCase.hitImpulse}}}}},
        PlayerRacer({0, 0.05f, 0}, {{"pushingMovementSpeed", wallCase.pushStep}})};
    if (wallCase.wallFace) {
        objects.push_back({{"name", "Wall"},
                           {"position", {0, 1, *wallCase.wallFace + 0.5f}},
                           {"components", {{{"type", "BoxCollider"}, {"size", {6, 2, 1}}}}}});
    }
    Load(objects);
    Steps(1);
    auto* crate = Find<Pushable>("Crate");
    std::vector<float> hits;
    crate->OnStruckWallEvent.Add([&hits](Pushable&, float impulse) { hits.push_back(impulse); });

    auto* player = Find<Player>("Player");
    player->OnLevelStart();
    player->GetGameObject().SendTriggerContact(*Find<engine::Collider>("Crate"));
    ASSERT_TRUE(player->IsPushing());
    pointer->Down(kJoystickCentre, 1);
    pointer->DragTo(kJoystickCentre + glm::vec2(0, 80), 1, 1);
    // Long enough to reach the wall at the slowest push, then pressed on against it for seconds.
    Steps(300);
    ASSERT_TRUE(player->IsPushing()) << "still pushing at the end";
    if (wallCase.wallFace) {
        EXPECT_NEAR(PositionOf(*crate).z + 0.5f, *wallCase.wallFace, 0.1f) << "the crate stands at the wall";
    } else {
        EXPECT_GT(PositionOf(*crate).z, 4.0f) << "the crate went on";
    }
    ASSERT_EQ(static_cast<int>(hits.size()), wallCase.expectedHits);
    // The momentum a crate of 1 kg had at the push's speed, all taken by the wall.
    for (float impulse : hits)
        EXPECT_NEAR(impulse, wallCase.pushStep / 0.02f, 0.2f * wallCase.pushStep / 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Crashes, CrateWallHitTest,
    ::testing::Values(WallCase{"IntoAWallAtARun", kCrateFarFace + 1.8f, 0.05f, 1.0f, 1},
                      WallCase{"IntoAWallAtAWalkUnderTheThreshold", kCrateFarFace + 1.0f, 0.01f, 1.0f, 0},
                      WallCase{"IntoAWallAtAWalkOverALowThreshold", kCrateFarFace + 1.0f, 0.01f, 0.2f, 1},
                      WallCase{"FromAgainstTheWall", kCrateFarFace, 0.05f, 1.0f, 0},
                      WallCase{"OnOpenGround", std::nullopt, 0.05f, 1.0f, 0}),
    [](const ::testing::TestParamInfo<WallCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
