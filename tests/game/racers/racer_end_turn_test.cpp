// The end-of-race turn towards the camera follows the racer's turnToCameraEase all the way, mid-turn as
// well as at the end, and the reaction waits for its end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/racers/player.h"
#include "tests/game/eased_samples.h"
#include "tests/game/racers/racer_scene.h"

namespace game::testing {
namespace {

class RacerEndTurnTest : public RacerScene, public ::testing::WithParamInterface<engine::TweenEase> {};

TEST_P(RacerEndTurnTest, TheTurnToTheCameraFollowsTheRacersCurve) {
    nlohmann::json fields = {{"turnToCameraDuration", 1.0}};
    // Linear is the default: the scene leaves the field out.
    if (GetParam() != engine::TweenEase::Linear)
        fields["turnToCameraEase"] = static_cast<int>(GetParam());
    Load({PlayerRacer({0, 0.05f, 0}, fields)});
    auto* player = Find<Player>("Player");
    Steps(1);
    player->OnLevelStart();
    // Facing +x; the camera stands behind the start, so the turn is a quarter turn to -z.
    const glm::quat start = engine::QuaternionFromEuler({0, 90, 0});
    player->GetTransform().SetRotation(start);
    int reactions = 0;
    player->OnLevelComplete([&] { ++reactions; });

    std::vector<float> progress;
    for (int frame = 0; frame < 60; ++frame) {
        Steps(1);
        progress.push_back(DegreesBetween(start, player->GetTransform().Rotation()) / 90.0f);
        if (progress.back() < 0.999f) {
            EXPECT_EQ(reactions, 0) << "the reaction waits for the end of the turn";
        }
    }
    EXPECT_NEAR(progress.back(), 1.0f, 1e-4f);
    EXPECT_NEAR(YawOf(*player), 180.0f, 1e-2f) << "facing the camera";
    EXPECT_EQ(reactions, 1);
    const std::vector<float> middle = MidEase(progress);
    ASSERT_GE(middle.size(), 40u) << "a one-second turn is about fifty frames of 0.02 s";
    EXPECT_LT(WorstMissAtBestOffset(middle, GetParam(), 0.02f, 1.0f), 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Curves, RacerEndTurnTest,
                         ::testing::Values(engine::TweenEase::Linear, engine::TweenEase::OutSine,
                                           engine::TweenEase::InQuad, engine::TweenEase::InOutCubic),
                         [](const auto& info) { return std::string(EaseName(info.param)); });

}  // namespace
}  // namespace game::testing
