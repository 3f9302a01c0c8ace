// The watcher's controller as it ships, on the watcher's figure: the states the watcher calls by name and
// a gaze that follows its blend parameter.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/racers/racer_figure.h"
#include "game/watcher/watcher_figure.h"
#include "tests/engine/animation/animation_test_support.h"

namespace game::testing {
namespace {

using namespace engine;

class WatcherFigureTest : public engine::testing::AnimationFixture {
protected:
    LogCapture log;
    GameObject* figure = nullptr;
    Animator* animator = nullptr;

    void Make() {
        figure = &harness.GetScene().CreateObject("Watcher");
        animator = figure->AddComponent<Animator>();
        animator->controller = "animation/watcher.json";
        WatcherFigure::Build(*figure);
        ASSERT_TRUE(animator->HasController());
    }

    // Where a bone's local axis points, in the watcher's own space.
    glm::vec3 Axis(std::string_view bone, const glm::vec3& local) {
        Transform* found = figure->GetTransform().Find("Hips/Torso/" + std::string(bone));
        return glm::inverse(figure->GetTransform().Rotation()) * (found->Rotation() * local);
    }
};

TEST_F(WatcherFigureTest, TheWatchersControllerBlendsItsGazeOverLookValue) {
    Make();
    for (const char* state : {"TurnFront", "LookAround", "SadIdle"})
        EXPECT_TRUE(animator->HasState(state)) << state;
    const AnimatorController& controller = *animator->Controller();
    const AnimatorState& look = controller.States()[static_cast<size_t>(controller.FindState("LookAround"))];
    ASSERT_TRUE(look.IsBlend());
    EXPECT_EQ(controller.Parameters()[static_cast<size_t>(look.blendParameter)].name, "LookValue");
    EXPECT_FLOAT_EQ(look.motions.front().threshold, -1.0f);
    EXPECT_FLOAT_EQ(look.motions.back().threshold, 1.0f);

    animator->Play("LookAround");
    // The head's forward in the watcher's own space: -1 looks to its left (-x), 1 to its right (+x).
    float previousX = -2.0f;
    for (const float value : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
        animator->SetFloat("LookValue", value);
        harness.Advance();
        const glm::vec3 gaze = Axis(RacerFigure::kHead, {0, 0, 1});
        EXPECT_GT(gaze.x, previousX) << value;
        previousX = gaze.x;
        if (value == 0.0f) {
            EXPECT_NEAR(gaze.x, 0.0f, 1e-3f);
        } else if (std::abs(value) == 1.0f) {
            EXPECT_GT(gaze.x * value, 0.95f);  // about 90 degrees, like the ray point's yaw
        }
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(WatcherFigureTest, TheWatcherIsTheRacersFigureAtTwiceItsSize) {
    Make();
    GameObject& racer = harness.GetScene().CreateObject("Racer");
    RacerFigure::Build(racer);
    for (const char* bone : {"Hips", "Hips/Torso", "Hips/Torso/Head", "Hips/Torso/ArmL", "Hips/LegR"}) {
        const glm::vec3 giant = figure->GetTransform().Find(bone)->LocalPosition();
        const glm::vec3 plain = racer.GetTransform().Find(bone)->LocalPosition();
        EXPECT_NEAR(glm::distance(giant, plain * 2.0f), 0.0f, 1e-5f) << bone;
    }
}

}  // namespace
}  // namespace game::testing
