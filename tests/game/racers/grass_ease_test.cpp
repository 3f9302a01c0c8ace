// Grass shrinks on the out-sine curve over the race manager's grass time: every frame of the shrink sits
// on the curve, mid-shrink as well as at the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/game_manager.h"
#include "tests/game/eased_samples.h"
#include "tests/game/racers/racer_scene.h"

namespace game::testing {
namespace {

class GrassEaseTest : public RacerScene, public ::testing::WithParamInterface<float> {};

TEST_P(GrassEaseTest, EveryFrameOfTheShrinkSitsOnTheOutSineCurve) {
    const float grassTime = GetParam();
    Load({{{"name", "Patch"},
           {"position", {0, 0.5f, 2}},
           {"components",
            {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {3, 1, 1}}}, {{"type", "Grass"}}}},
           {"children", {{{"name", "Tuft"}, {"scale", {2, 2, 2}}}}}},
          Racer("Runner", "Untagged", "TestRacer", {0, 0, -5})});
    Steps(1);
    // The time under test has to be in place before the contact below sets the shrink going.
    GameManager::Instance()->grassScaleInterval = grassTime;
    // The runner stands at z = -5, well away from the patch at z = 2, so the contact is sent by
    // hand and the shrink starts at a known step.
    harness.GetScene().Find("Patch")->SendTriggerContact(*Find<engine::Collider>("Runner"));

    auto tuftScale = [&] { return harness.GetScene().Find("Patch/Tuft")->GetTransform().LocalScale(); };
    std::vector<float> progress;
    // Ten frames more than the shrink takes, so the samples run past its end: 0.75 s gives 37 + 10
    // = 47.
    const int frames = static_cast<int>(grassTime / 0.02f) + 10;
    for (int frame = 0; frame < frames; ++frame) {
        Steps(1);
        const glm::vec3 scale = tuftScale();
        EXPECT_FLOAT_EQ(scale.x, scale.y) << "uniform";
        EXPECT_FLOAT_EQ(scale.x, scale.z) << "uniform";
        // The tuft starts at scale 2, so progress runs from 0 to 1; a scale of 1.5 is 0.25.
        progress.push_back(1.0f - scale.x / 2.0f);
    }
    EXPECT_FLOAT_EQ(tuftScale().x, 0.0f);
    const std::vector<float> middle = MidEase(progress);
    // Guards the curve checks against passing on a handful of samples: at 0.75 s at least 34 must
    // remain.
    ASSERT_GE(middle.size(), static_cast<size_t>(grassTime / 0.02f) - 3);
    EXPECT_LT(WorstMissAtBestOffset(middle, engine::TweenEase::OutSine, 0.02f, grassTime), 2e-3f);
    // Not the curves nearest to it either.
    EXPECT_GT(WorstMissAtBestOffset(middle, engine::TweenEase::OutQuad, 0.02f, grassTime), 1e-2f);
    EXPECT_GT(WorstMissAtBestOffset(middle, engine::TweenEase::Linear, 0.02f, grassTime), 1e-2f);
}

// Two different times show that the shrink follows the manager's value.
INSTANTIATE_TEST_SUITE_P(GrassTimes, GrassEaseTest, ::testing::Values(0.75f, 1.2f),
                         [](const auto& info) { return info.param == 0.75f ? "Default" : "Longer"; });

}  // namespace
}  // namespace game::testing
