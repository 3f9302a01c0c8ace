// The controllers that ship with the game: the states the racers and the watcher call by name, and poses
// that read as what they are meant to show on the jointed figure.

#include <gtest/gtest.h>

#include "engine/animation/figure_builder.h"
#include "engine/core/log.h"
#include "tests/engine/animation/animation_test_support.h"

namespace engine::testing {
namespace {

// The tests share one pattern: Make builds a figure with its controller, PlayFor or a frame
// advance poses it, and the bone helpers turn that pose into directions to compare. Both pointers
// stay null until Make runs, so it has to be the first call in a test. The log capture is a
// member, so it already exists when Make loads a controller and also sees errors from loading.
class ShippedControllerTest : public AnimationFixture {
protected:
    LogCapture log;
    GameObject* figure = nullptr;
    Animator* animator = nullptr;

    void Make(const char* controller, bool isWatcher) {
        figure = &harness.GetScene().CreateObject(isWatcher ? "Watcher" : "Racer");
        animator = figure->AddComponent<Animator>();
        animator->controller = controller;
        if (isWatcher) {
            FigureBuilder::BuildWatcher(*figure);
        } else {
            FigureBuilder::BuildRacer(*figure);
        }
        ASSERT_TRUE(animator->HasController());
    }

    // Looks for a bone first as the hips themselves, then as a direct child of the hips, and last
    // under the torso, which mirrors the figure's hierarchy. The final lookup is dereferenced
    // unchecked, so the name must belong to a bone that the figure has.
    Transform& Bone(std::string_view name) {
        Transform* hips = figure->GetTransform().Find("Hips");
        if (name == FigureBuilder::kHips)
            return *hips;
        if (Transform* onHips = hips->Find(name))
            return *onHips;
        return *hips->Find("Torso/" + std::string(name));
    }
    // Where a bone points (its -y axis for limbs, +y for the torso, +z for the head) in the figure's space.
    glm::vec3 Axis(std::string_view bone, const glm::vec3& local) {
        // The bone's world rotation carries the axis into world space, and the inverse of the
        // root's rotation then takes out the way the whole figure faces. A unit axis stays a unit
        // vector, so each component can be read as the sine of an angle: 0.5 means 30 degrees
        // towards that axis.
        return glm::inverse(figure->GetTransform().Rotation()) * (Bone(bone).Rotation() * local);
    }
    // An unrotated limb gives (0, -1, 0). Swinging it forward raises z towards 1, and lifting it
    // overhead raises y towards 1.
    glm::vec3 LimbDirection(std::string_view bone) { return Axis(bone, {0, -1, 0}); }

    // Bones are posed as frames advance, so the pose a caller reads is the one from the last frame
    // of this span.
    void PlayFor(const char* state, float seconds) {
        animator->Play(state);
        harness.AdvanceSeconds(seconds);
    }
};

TEST_F(ShippedControllerTest, TheRacersControllerHasEveryStateTheRacersCall) {
    Make("animation/racer.json", false);
    for (const char* state :
         {"Idle", "Running", "Cheering", "SadIdle", "Punch", "Pushing", "StonePose", "GetHit"}) {
        EXPECT_TRUE(animator->HasState(state)) << state;
    }
    EXPECT_EQ(animator->CurrentStateInfo().name, "Idle");
    const AnimatorController& controller = *animator->Controller();
    for (const char* timed : {"Punch", "GetHit"}) {
        const AnimatorState& state = controller.States()[static_cast<size_t>(controller.FindState(timed))];
        // Fatal, because the lines after it dereference the clip.
        ASSERT_NE(state.clip, nullptr);
        EXPECT_EQ(state.clip->Name(), timed);
        EXPECT_FALSE(state.clip->IsLooping()) << timed;
        // Compares pointers: looking the clip up by name must give the very object the state
        // plays, not an equal copy.
        EXPECT_EQ(controller.FindClip(timed), state.clip);
    }
    // Every bone the controller keys is a bone of the figure.
    for (const std::string& bone : controller.Bones()) {
        const auto& figureBones = FigureBuilder::Bones();
        EXPECT_TRUE(std::any_of(figureBones.begin(), figureBones.end(), [&bone](const FigureBone& each) {
            return each.name == bone;
        })) << bone;
    }
    // Comes last so that it covers errors logged during loading as well as during the lookups
    // above.
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ShippedControllerTest, TheWatchersControllerBlendsItsGazeOverLookValue) {
    Make("animation/watcher.json", true);
    for (const char* state : {"TurnFront", "LookAround", "SadIdle"})
        EXPECT_TRUE(animator->HasState(state)) << state;
    const AnimatorController& controller = *animator->Controller();
    const AnimatorState& look = controller.States()[static_cast<size_t>(controller.FindState("LookAround"))];
    // Fatal, because the blend parameter index and the motion list read below are only meaningful
    // for a blend state.
    ASSERT_TRUE(look.IsBlend());
    EXPECT_EQ(controller.Parameters()[static_cast<size_t>(look.blendParameter)].name, "LookValue");
    // Relies on the motions being stored in rising threshold order, so that the first and last
    // mark the ends of the range swept below.
    EXPECT_FLOAT_EQ(look.motions.front().threshold, -1.0f);
    EXPECT_FLOAT_EQ(look.motions.back().threshold, 1.0f);

    animator->Play("LookAround");
    // The head's forward in the watcher's own space: -1 looks to its left (-x), 1 to its right (+x).
    float previousX = -2.0f;
    // The sweep goes upwards and each gaze must lie further right than the one before. The
    // starting value of -2 is below any x a unit vector can have, so the first comparison holds
    // for any direction.
    for (const float value : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
        animator->SetFloat("LookValue", value);
        // The new parameter value shows in the bones only after a frame has been animated.
        harness.Advance();
        const glm::vec3 gaze = Axis(FigureBuilder::kHead, {0, 0, 1});
        EXPECT_GT(gaze.x, previousX) << value;
        previousX = gaze.x;
        // Exact comparison works here because the listed values are all represented exactly as
        // floats.
        if (value == 0.0f) {
            EXPECT_NEAR(gaze.x, 0.0f, 1e-3f);
        } else if (std::abs(value) == 1.0f) {
            // Multiplying by the value folds both ends into one check: x = -0.98 at value -1 gives
            // 0.98. The bound of 0.95 is reached at about 72 degrees, which leaves some slack
            // below a full quarter turn.
            EXPECT_GT(gaze.x * value, 0.95f);  // about 90 degrees, like the ray point's yaw
        }
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ShippedControllerTest, TheRunSwingsArmsAndLegsInOpposition) {
    Make("animation/racer.json", false);
    animator->Play("Running");
    float widestStride = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
        harness.Advance();
        const float legL = LimbDirection(FigureBuilder::kLegL).z;
        const float legR = LimbDirection(FigureBuilder::kLegR).z;
        const float armL = LimbDirection(FigureBuilder::kArmL).z;
        const float armR = LimbDirection(FigureBuilder::kArmR).z;
        // While the legs pass each other their z values are close to zero and their signs say
        // little, so opposition is checked only once the left leg is more than about 11 degrees
        // off vertical.
        if (std::abs(legL) > 0.2f) {
            // A negative product means opposite signs: 0.5 and -0.4 give -0.2, while two legs on
            // the same side give a positive number.
            EXPECT_LT(legL * legR, 0.0f) << "frame " << frame;  // one leg forward, the other back
            EXPECT_LT(legL * armL, 0.0f) << "frame " << frame;  // each arm against its own leg
            EXPECT_LT(armL * armR, 0.0f) << "frame " << frame;
        }
        widestStride = std::max(widestStride, std::abs(legL - legR));
    }
    // Keeps the test from passing on a figure that hardly moves and so skips the checks in the
    // loop. Legs at 0.55 and -0.55 make a stride of 1.1, which is enough.
    EXPECT_GT(widestStride, 1.0f);
}

TEST_F(ShippedControllerTest, TheCheerRaisesBothArms) {
    Make("animation/racer.json", false);
    for (int frames = 1; frames <= 20; ++frames) {
        // Each pass plays for longer than the last, from 0.05 up to 1.0 seconds, so the arms are
        // sampled at many moments and must be up at every one.
        PlayFor("Cheering", 0.05f * static_cast<float>(frames));
        EXPECT_GT(LimbDirection(FigureBuilder::kArmL).y, 0.7f);
        EXPECT_GT(LimbDirection(FigureBuilder::kArmR).y, 0.7f);
        EXPECT_LT(LimbDirection(FigureBuilder::kArmL).x, 0.0f);  // a V, each arm on its own side
        EXPECT_GT(LimbDirection(FigureBuilder::kArmR).x, 0.0f);
    }
}

TEST_F(ShippedControllerTest, TheSadIdleSlumpsForwardWithTheHeadDown) {
    Make("animation/racer.json", false);
    PlayFor("SadIdle", 1.0f);
    // An upright torso has z = 0 here; 0.3 is a forward lean of about 17 degrees.
    EXPECT_GT(Axis(FigureBuilder::kTorso, {0, 1, 0}).z, 0.3f);
    EXPECT_LT(Axis(FigureBuilder::kHead, {0, 0, 1}).y, -0.7f);
}

TEST_F(ShippedControllerTest, TheStonePoseIsAFrozenMidStride) {
    Make("animation/racer.json", false);
    PlayFor("StonePose", 0.2f);
    // Copies of the rotations, taken before time moves on, so that the later pose has something
    // fixed to be compared with.
    const glm::quat legL = Bone(FigureBuilder::kLegL).LocalRotation();
    const glm::quat armR = Bone(FigureBuilder::kArmR).LocalRotation();
    harness.AdvanceSeconds(3.0f);
    EXPECT_LT(AngleBetween(Bone(FigureBuilder::kLegL).LocalRotation(), legL), 1e-3f);
    EXPECT_LT(AngleBetween(Bone(FigureBuilder::kArmR).LocalRotation(), armR), 1e-3f);
    EXPECT_GT(LimbDirection(FigureBuilder::kLegL).z, 0.4f);
    EXPECT_LT(LimbDirection(FigureBuilder::kLegR).z, -0.4f);
}

TEST_F(ShippedControllerTest, PunchHitAndPushReadAsThemselves) {
    Make("animation/racer.json", false);
    PlayFor("Punch", 0.22f);  // the strike: the right arm straight out in front
    EXPECT_GT(LimbDirection(FigureBuilder::kArmR).z, 0.8f);
    EXPECT_LT(std::abs(LimbDirection(FigureBuilder::kArmR).y), 0.3f);
    PlayFor("GetHit", 0.1f);  // the recoil
    // The signs are the reverse of the sad idle: a negative z tips the torso backwards and a
    // positive y turns the face upwards.
    EXPECT_LT(Axis(FigureBuilder::kTorso, {0, 1, 0}).z, -0.3f);
    EXPECT_GT(Axis(FigureBuilder::kHead, {0, 0, 1}).y, 0.3f);
    PlayFor("Pushing", 0.5f);  // leaning into the load, arms out in front
    EXPECT_GT(Axis(FigureBuilder::kTorso, {0, 1, 0}).z, 0.5f);
    EXPECT_GT(LimbDirection(FigureBuilder::kArmL).z, 0.9f);
    EXPECT_GT(LimbDirection(FigureBuilder::kArmR).z, 0.9f);
    // The one-shot clips end back near the idle stance.
    PlayFor("Punch", 0.6f);
    // Within about 18 degrees of hanging straight down.
    EXPECT_LT(LimbDirection(FigureBuilder::kArmR).y, -0.95f);
}

TEST_F(ShippedControllerTest, TheFigureBuilderAddsOnlyMissingBonesAndStandsOnTheOrigin) {
    Make("animation/racer.json", false);
    const size_t objects = harness.GetScene().LiveObjectCount();
    // The figure already has its bones, so a second build must leave the object count as it was.
    FigureBuilder::BuildRacer(*figure);
    EXPECT_EQ(harness.GetScene().LiveObjectCount(), objects);
    // The bottom of a leg's box at rest: the feet touch the root's origin.
    const FigureBone& leg = FigureBuilder::Bones()[5];
    // Pins the fixed index used above: if the bone table is reordered, the test stops here instead
    // of measuring another bone's box.
    ASSERT_EQ(leg.name, FigureBuilder::kLegL);
    // The animator member dangles from here on and must not be used again in this test.
    harness.GetScene().DestroyImmediate(animator);
    // Has no Animator, so its bones keep the rest pose the builder gave them.
    GameObject& plain = harness.GetScene().CreateObject("Plain");
    FigureBuilder::BuildRacer(plain);
    const Transform& legBone = *plain.GetTransform().Find("Hips/LegL");
    // Half the box height below the box centre is the sole in the leg's own space; a box centred
    // at y = -0.5 and 1 tall ends at -1. TransformPoint then applies the leg and its parents.
    const glm::vec3 foot = legBone.TransformPoint(leg.boxCenter - glm::vec3(0, leg.boxSize.y / 2, 0));
    EXPECT_NEAR(foot.y, 0.0f, 1e-4f);
    GameObject& giant = harness.GetScene().CreateObject("Giant");
    FigureBuilder::BuildWatcher(giant);
    EXPECT_FLOAT_EQ(giant.GetTransform().Find("Hips")->LocalPosition().y,
                    plain.GetTransform().Find("Hips")->LocalPosition().y * FigureBuilder::kWatcherScale);
}

}  // namespace
}  // namespace engine::testing
