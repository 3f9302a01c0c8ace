// The racers' controller as it ships: the states the racers call by name, and poses that read as what
// they are meant to show on the racers' jointed figure.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/animation/figure_builder.h"
#include "engine/core/log.h"
#include "game/racers/racer_figure.h"
#include "tests/engine/animation/animation_test_support.h"

namespace game::testing {
namespace {

using namespace engine;
using engine::testing::AngleBetween;

class RacerControllerTest : public engine::testing::AnimationFixture {
protected:
    LogCapture log;
    GameObject* figure = nullptr;
    Animator* animator = nullptr;

    void Make() {
        figure = &harness.GetScene().CreateObject("Racer");
        animator = figure->AddComponent<Animator>();
        animator->controller = "animation/racer.json";
        RacerFigure::Build(*figure);
        ASSERT_TRUE(animator->HasController());
    }

    Transform& Bone(std::string_view name) {
        Transform* hips = figure->GetTransform().Find("Hips");
        if (name == RacerFigure::kHips)
            return *hips;
        if (Transform* onHips = hips->Find(name))
            return *onHips;
        return *hips->Find("Torso/" + std::string(name));
    }
    // Where a bone points (its -y axis for limbs, +y for the torso, +z for the head) in the figure's space.
    glm::vec3 Axis(std::string_view bone, const glm::vec3& local) {
        return glm::inverse(figure->GetTransform().Rotation()) * (Bone(bone).Rotation() * local);
    }
    glm::vec3 LimbDirection(std::string_view bone) { return Axis(bone, {0, -1, 0}); }

    void PlayFor(const char* state, float seconds) {
        animator->Play(state);
        harness.AdvanceSeconds(seconds);
    }
};

TEST_F(RacerControllerTest, TheRacersControllerHasEveryStateTheRacersCall) {
    Make();
    for (const char* state :
         {"Idle", "Running", "Cheering", "SadIdle", "Punch", "Pushing", "StonePose", "GetHit"}) {
        EXPECT_TRUE(animator->HasState(state)) << state;
    }
    EXPECT_EQ(animator->CurrentStateInfo().name, "Idle");
    const AnimatorController& controller = *animator->Controller();
    for (const char* timed : {"Punch", "GetHit"}) {
        const AnimatorState& state = controller.States()[static_cast<size_t>(controller.FindState(timed))];
        ASSERT_NE(state.clip, nullptr);
        EXPECT_EQ(state.clip->Name(), timed);
        EXPECT_FALSE(state.clip->IsLooping()) << timed;
        EXPECT_EQ(controller.FindClip(timed), state.clip);
    }
    // Every bone the controller keys is a bone of the figure.
    for (const std::string& bone : controller.Bones()) {
        const auto& figureBones = RacerFigure::Bones();
        EXPECT_TRUE(std::any_of(figureBones.begin(), figureBones.end(), [&bone](const FigureBone& each) {
            return each.name == bone;
        })) << bone;
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(RacerControllerTest, TheRunSwingsArmsAndLegsInOpposition) {
    Make();
    animator->Play("Running");
    float widestStride = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
        harness.Advance();
        const float legL = LimbDirection(RacerFigure::kLegL).z;
        const float legR = LimbDirection(RacerFigure::kLegR).z;
        const float armL = LimbDirection(RacerFigure::kArmL).z;
        const float armR = LimbDirection(RacerFigure::kArmR).z;
        if (std::abs(legL) > 0.2f) {
            EXPECT_LT(legL * legR, 0.0f) << "frame " << frame;  // one leg forward, the other back
            EXPECT_LT(legL * armL, 0.0f) << "frame " << frame;  // each arm against its own leg
            EXPECT_LT(armL * armR, 0.0f) << "frame " << frame;
        }
        widestStride = std::max(widestStride, std::abs(legL - legR));
    }
    EXPECT_GT(widestStride, 1.0f);
}

TEST_F(RacerControllerTest, TheCheerRaisesBothArms) {
    Make();
    for (int frames = 1; frames <= 20; ++frames) {
        PlayFor("Cheering", 0.05f * static_cast<float>(frames));
        EXPECT_GT(LimbDirection(RacerFigure::kArmL).y, 0.7f);
        EXPECT_GT(LimbDirection(RacerFigure::kArmR).y, 0.7f);
        EXPECT_LT(LimbDirection(RacerFigure::kArmL).x, 0.0f);  // a V, each arm on its own side
        EXPECT_GT(LimbDirection(RacerFigure::kArmR).x, 0.0f);
    }
}

TEST_F(RacerControllerTest, TheSadIdleSlumpsForwardWithTheHeadDown) {
    Make();
    PlayFor("SadIdle", 1.0f);
    EXPECT_GT(Axis(RacerFigure::kTorso, {0, 1, 0}).z, 0.3f);
    EXPECT_LT(Axis(RacerFigure::kHead, {0, 0, 1}).y, -0.7f);
}

TEST_F(RacerControllerTest, TheStonePoseIsAFrozenMidStride) {
    Make();
    PlayFor("StonePose", 0.2f);
    const glm::quat legL = Bone(RacerFigure::kLegL).LocalRotation();
    const glm::quat armR = Bone(RacerFigure::kArmR).LocalRotation();
    harness.AdvanceSeconds(3.0f);
    EXPECT_LT(AngleBetween(Bone(RacerFigure::kLegL).LocalRotation(), legL), 1e-3f);
    EXPECT_LT(AngleBetween(Bone(RacerFigure::kArmR).LocalRotation(), armR), 1e-3f);
    EXPECT_GT(LimbDirection(RacerFigure::kLegL).z, 0.4f);
    EXPECT_LT(LimbDirection(RacerFigure::kLegR).z, -0.4f);
}

TEST_F(RacerControllerTest, PunchHitAndPushReadAsThemselves) {
    Make();
    PlayFor("Punch", 0.22f);  // the strike: the right arm straight out in front
    EXPECT_GT(LimbDirection(RacerFigure::kArmR).z, 0.8f);
    EXPECT_LT(std::abs(LimbDirection(RacerFigure::kArmR).y), 0.3f);
    PlayFor("GetHit", 0.1f);  // the recoil
    EXPECT_LT(Axis(RacerFigure::kTorso, {0, 1, 0}).z, -0.3f);
    EXPECT_GT(Axis(RacerFigure::kHead, {0, 0, 1}).y, 0.3f);
    PlayFor("Pushing", 0.5f);  // leaning into the load, arms out in front
    EXPECT_GT(Axis(RacerFigure::kTorso, {0, 1, 0}).z, 0.5f);
    EXPECT_GT(LimbDirection(RacerFigure::kArmL).z, 0.9f);
    EXPECT_GT(LimbDirection(RacerFigure::kArmR).z, 0.9f);
    // The one-shot clips end back near the idle stance.
    PlayFor("Punch", 0.6f);
    EXPECT_LT(LimbDirection(RacerFigure::kArmR).y, -0.95f);
}

TEST_F(RacerControllerTest, TheFigureStandsOnTheOriginAndIsBuiltOnlyOnce) {
    Make();
    const size_t objects = harness.GetScene().LiveObjectCount();
    RacerFigure::Build(*figure);
    EXPECT_EQ(harness.GetScene().LiveObjectCount(), objects);
    // The bottom of a leg's box at rest: the feet touch the root's origin.
    const auto& bones = RacerFigure::Bones();
    const auto leg = std::find_if(bones.begin(), bones.end(),
                                  [](const FigureBone& bone) { return bone.name == RacerFigure::kLegL; });
    ASSERT_NE(leg, bones.end());
    GameObject& plain = harness.GetScene().CreateObject("Plain");
    RacerFigure::Build(plain);
    const Transform& legBone = *plain.GetTransform().Find("Hips/LegL");
    const glm::vec3 foot = legBone.TransformPoint(leg->boxCenter - glm::vec3(0, leg->boxSize.y / 2, 0));
    EXPECT_NEAR(foot.y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace game::testing
