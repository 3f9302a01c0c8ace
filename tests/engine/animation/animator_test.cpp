// The Animator on a small test controller: cross-fade timing, blends over a parameter, clip time of
// looping and one-shot clips, rest poses, binding to its own rig, and misuse.

#include <gtest/gtest.h>

#include "engine/animation/register_animation_components.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "tests/engine/animation/animation_test_support.h"

namespace engine::testing {
namespace {

// Constant poses make every blend weight readable straight off a bone's angle.
constexpr const char* kController = R"({
  "parameters": [ { "name": "Blend", "default": 0 }, { "name": "Spare", "default": 0.75 } ],
  "clips": [
    { "name": "Rest", "length": 2, "loop": true, "bones": { "ArmR": [ { "time": 0, "rotation": [0, 0, 0] } ] } },
    { "name": "Raise", "length": 1, "loop": true, "bones": { "ArmR": [ { "time": 0, "rotation": [-80, 0, 0] } ] } },
    { "name": "Swing", "length": 1, "loop": true,
      "bones": { "ArmR": [ { "time": 0, "rotation": [0, 0, 0] }, { "time": 0.5, "rotation": [60, 0, 0] } ] } },
    { "name": "Once", "length": 1, "loop": false,
      "bones": { "ArmR": [ { "time": 0, "rotation": [0, 0, 0] }, { "time": 0.5, "rotation": [60, 0, 0] } ] } },
    { "name": "Left", "length": 1, "loop": true, "bones": { "Head": [ { "time": 0, "rotation": [0, -60, 0] } ] } },
    { "name": "Center", "length": 1, "loop": true, "bones": { "Head": [ { "time": 0, "rotation": [0, 0, 0] } ] } },
    { "name": "Right", "length": 2, "loop": true, "bones": { "Head": [ { "time": 0, "rotation": [0, 60, 0] } ] } }
  ],
  "states": [
    { "name": "Rest", "clip": "Rest" },
    { "name": "Raise", "clip": "Raise" },
    { "name": "Swing", "clip": "Swing" },
    { "name": "Once", "clip": "Once" },
    { "name": "Fast", "clip": "Raise", "speed": 2 },
    { "name": "Look", "blend": { "parameter": "Blend", "motions": [
      { "clip": "Left", "threshold": -1 }, { "clip": "Center", "threshold": 0 }, { "clip": "Right", "threshold": 1 } ] } }
  ]
})";

// Gives each test a rig with both bones that the controller keys, already bound and resting in its
// first state. No frame has run yet. Frames last 0.05 s, so tests count time in whole frames.
class AnimatorTest : public AnimationFixture {
protected:
    GameObject* rig = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        rig = &MakeRig("Figure", {"ArmR", "Head"});
        animator = &AddAnimator(*rig, WriteFile("test.json", kController));
        // A fatal failure here makes GoogleTest skip the test body, so tests can rely on a loaded
        // controller.
        ASSERT_TRUE(animator->HasController());
    }
    // Looks the bone up on every call, so the rig must still be alive.
    Transform& Arm() { return Bone(*rig, "ArmR"); }
    Transform& Head() { return Bone(*rig, "Head"); }
};

TEST_F(AnimatorTest, StartsInTheFirstStateWithParameterDefaults) {
    // The controller names no default state, so the first in the list is used.
    EXPECT_EQ(animator->CurrentStateInfo().name, "Rest");
    EXPECT_EQ(animator->CurrentStateInfo().id, Animator::StringToHash("Rest"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Spare"), 0.75f);
    EXPECT_FALSE(animator->IsInTransition());
}

// The fade length is relative to the state being left, not to the one being entered: 0.25 of the 2
// s Rest is 0.5 s.
struct FadeCase {
    const char* from;
    float fraction;
    float expectedSeconds;  // fraction times the length of `from`
};
// Makes GoogleTest print the case as text such as "Rest x 0.25" instead of raw bytes.
void PrintTo(const FadeCase& fade, std::ostream* out) {
    *out << fade.from << " x " << fade.fraction;
}

class CrossFadeTiming : public AnimatorTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(CrossFadeTiming, WeightRisesLinearlyOverTheFractionOfTheCurrentStatesLength) {
    const FadeCase fade = GetParam();
    // Both clips used here hold a constant pose, so the frame spent before the fade does not
    // affect the expected angles.
    animator->Play(fade.from);
    harness.Advance();
    const char* to = std::string(fade.from) == "Rest" ? "Raise" : "Rest";
    const float fromPitch = std::string(fade.from) == "Rest" ? 0.0f : -80.0f;
    // Gives the opposite pose: 0 becomes -80, and -80 becomes 0.
    const float toPitch = -80.0f - fromPitch;
    animator->CrossFade(to, fade.fraction);
    ASSERT_TRUE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(animator->TransitionDuration(), fade.expectedSeconds);

    // Rounded and not truncated, because a quotient such as 0.5 / 0.05 may land just below 10 in
    // floating point and lose a frame. The cases give 10, 5 and 20 frames.
    const int frames = static_cast<int>(std::lround(fade.expectedSeconds / 0.05f));
    // Stops one frame short, since the last frame ends the transition and is checked after the
    // loop.
    for (int frame = 1; frame < frames; ++frame) {
        harness.Advance();
        // In frame 3 of a 0.5 s fade this is 0.15 / 0.5 = 0.3, which puts a fade from Rest to
        // Raise at -24 degrees.
        const float weight = frame * 0.05f / fade.expectedSeconds;
        ASSERT_TRUE(animator->IsInTransition()) << "frame " << frame;
        EXPECT_NEAR(animator->TransitionWeight(), weight, 1e-4f);
        EXPECT_EQ(animator->CurrentStateInfo().name, fade.from);
        EXPECT_EQ(animator->NextStateInfo().name, to);
        EXPECT_ROTATION(Arm().LocalRotation(), glm::vec3(fromPitch + (toPitch - fromPitch) * weight, 0, 0));
    }
    // The weight reaches 1 in this frame: the target becomes the current state and the next state
    // turns invalid.
    harness.Advance();
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentStateInfo().name, to);
    EXPECT_FALSE(animator->NextStateInfo().isValid);
    EXPECT_ROTATION(Arm().LocalRotation(), glm::vec3(toPitch, 0, 0));
}

// The first two cases share a fraction but leave states of different length, and the last doubles
// the fraction on the same state.
INSTANTIATE_TEST_SUITE_P(Lengths, CrossFadeTiming,
                         ::testing::Values(FadeCase{"Rest", 0.25f, 0.5f},    // Rest lasts 2 s
                                           FadeCase{"Raise", 0.25f, 0.25f},  // Raise lasts 1 s
                                           FadeCase{"Rest", 0.5f, 1.0f}));

TEST_F(AnimatorTest, BothStatesKeepPlayingUnderTheFadeAndTheNewOneStartsFromItsBeginning) {
    harness.Advance(4);                  // Rest (2 s) at 0.1
    animator->CrossFade("Swing", 0.5f);  // 1 s
    harness.Advance(5);
    // Rest has run 4 + 5 frames, 0.45 s of its 2 s. Swing began with the fade and has run 0.25 s
    // of its 1 s.
    EXPECT_NEAR(animator->CurrentStateInfo().normalizedTime, 0.225f, 1e-5f);
    EXPECT_NEAR(animator->NextStateInfo().normalizedTime, 0.25f, 1e-5f);
    // Swing is at 30 at 0.25 s, Rest at 0, and the fade is a quarter done.
    EXPECT_ROTATION(Arm().LocalRotation(), glm::vec3(7.5f, 0, 0));
}

TEST_F(AnimatorTest, AFadeThatInterruptsAnotherStartsFromThePoseOfThatMoment) {
    animator->CrossFade("Raise", 0.5f);  // 1 s
    harness.Advance(10);                 // half way: -40
    EXPECT_ROTATION(Arm().LocalRotation(), glm::vec3(-40, 0, 0));
    // The new fade has to start at the blended -40. Starting from the full pose of Raise would put
    // the next frame at -72 instead of -36.
    animator->CrossFade("Rest", 0.5f);
    // Raise, the state being faded to, is now the current one: half of its 1 s.
    EXPECT_EQ(animator->CurrentStateInfo().name, "Raise");
    EXPECT_FLOAT_EQ(animator->TransitionDuration(), 0.5f);
    harness.Advance();
    EXPECT_ROTATION(Arm().LocalRotation(), glm::vec3(-36, 0, 0));  // 10 % of the way from -40 to 0
    // With the frame above this makes 10, the whole 0.5 s of the second fade.
    harness.Advance(9);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentStateInfo().name, "Rest");
    EXPECT_ROTATION(Arm().LocalRotation(), glm::vec3(0, 0, 0));
}

TEST_F(AnimatorTest, PlayAndZeroLengthFadesSwitchAtOnce) {
    animator->CrossFade("Raise", 0.5f);
    harness.Advance(3);
    // Play during a fade drops the transition at once, but the bones follow only when the next
    // frame writes the pose.
    animator->Play("Rest");
    EXPECT_FALSE(animator->IsInTransition());
    harness.Advance();
    EXPECT_ROTATION(Arm().LocalRotation(), glm::vec3(0, 0, 0));

    // A negative fraction counts as zero: the target is current straight away, with no transition
    // to run.
    for (const float fraction : {0.0f, -1.0f}) {
        animator->Play("Rest");
        animator->CrossFade("Raise", fraction);
        EXPECT_FALSE(animator->IsInTransition());
        EXPECT_EQ(animator->CurrentStateInfo().name, "Raise");
    }
}

TEST_F(AnimatorTest, AStateEnteredThisFrameIsAdvancedByThisFramesDelta) {
    animator->Play("Raise");
    // Play resets the time to 0 and moves nothing by itself; the first step comes with the frame.
    EXPECT_FLOAT_EQ(animator->CurrentStateInfo().normalizedTime, 0.0f);
    harness.Advance();
    EXPECT_NEAR(animator->CurrentStateInfo().normalizedTime, 0.05f, 1e-6f);
    animator->Play("Fast");  // the same 1 s clip at twice the rate
    harness.Advance();
    // One frame at speed 2 covers 0.1 s of the 1 s clip. The 0.05 reached in Raise is not carried
    // over, or this would read 0.15.
    EXPECT_NEAR(animator->CurrentStateInfo().normalizedTime, 0.1f, 1e-6f);
}

// For 0.25, between Center at 0 and Right at 1, the yaw is 0.25 * 60 = 15 and the length is 0.75 *
// 1 + 0.25 * 2 = 1.25.
struct BlendCase {
    float value;
    float expectedYaw;
    float expectedLength;  // Left and Center last 1 s, Right 2 s
};
void PrintTo(const BlendCase& blend, std::ostream* out) {
    *out << "Blend " << blend.value;
}

class BlendOverParameter : public AnimatorTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendOverParameter, PoseAndLengthFollowTheNeighbouringThresholds) {
    animator->Play("Look");
    // Set before the frame runs, because the pose is computed from the value held at that moment.
    animator->SetFloat("Blend", GetParam().value);
    harness.Advance();
    EXPECT_ROTATION(Head().LocalRotation(), glm::vec3(0, GetParam().expectedYaw, 0));
    EXPECT_FLOAT_EQ(animator->CurrentStateInfo().length, GetParam().expectedLength);
    // The parameter keeps what was written, even 3 or -3. Only the blend is held to the outermost
    // thresholds.
    EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), GetParam().value);
}

// Covers each threshold, points between them and one value beyond each end. At -0.5 the yaw
// changes but the length does not, as Left and Center both last 1 s.
INSTANTIATE_TEST_SUITE_P(Values, BlendOverParameter,
                         ::testing::Values(BlendCase{-1.0f, -60.0f, 1.0f}, BlendCase{-0.5f, -30.0f, 1.0f},
                                           BlendCase{0.0f, 0.0f, 1.0f}, BlendCase{0.25f, 15.0f, 1.25f},
                                           BlendCase{0.5f, 30.0f, 1.5f}, BlendCase{1.0f, 60.0f, 2.0f},
                                           BlendCase{3.0f, 60.0f, 2.0f}, BlendCase{-3.0f, -60.0f, 1.0f}));

TEST_F(AnimatorTest, ChangingTheParameterMovesTheBlendFromTheNextFrame) {
    animator->Play("Look");
    harness.Advance();
    EXPECT_ROTATION(Head().LocalRotation(), glm::vec3(0, 0, 0));
    animator->SetFloat("Blend", -1.0f);
    // Setting a parameter does not touch the bones, so the old pose stands until a frame runs.
    EXPECT_ROTATION(Head().LocalRotation(), glm::vec3(0, 0, 0));
    harness.Advance();
    EXPECT_ROTATION(Head().LocalRotation(), glm::vec3(0, -60, 0));
}

// Pairs of cases run Swing and Once for the same number of frames. Their keys are equal, so a
// different result comes from looping alone.
struct ClipTimeCase {
    const char* state;
    int frames;  // of 0.05 s
    float expectedPitch;
};
void PrintTo(const ClipTimeCase& clip, std::ostream* out) {
    *out << clip.state << " after " << clip.frames << " frames";
}

class ClipTime : public AnimatorTest, public ::testing::WithParamInterface<ClipTimeCase> {};

// After 15 frames, 0.75 s, Swing is half way back from 60 to 0 and reads 30, while Once holds 60.
// After 25 frames Swing has wrapped to 0.25 s and reads 30 again.
TEST_P(ClipTime, LoopingClipsWrapAndOneShotClipsHoldTheirLastPose) {
    animator->Play(GetParam().state);
    harness.Advance(GetParam().frames);
    EXPECT_ROTATION(Arm().LocalRotation(), glm::vec3(GetParam().expectedPitch, 0, 0));
    // The reported time is not wrapped or capped: 25 frames give 1.25 for the looping clip and for
    // the one-shot clip alike.
    EXPECT_NEAR(animator->CurrentStateInfo().normalizedTime, GetParam().frames * 0.05f, 1e-4f);
}

// Keys: 0 at 0 s and 60 at 0.5 s of a 1 s clip. The loop closes the seam from 60 back to 0 over 0.5..1 s.
INSTANTIATE_TEST_SUITE_P(Clips, ClipTime,
                         ::testing::Values(ClipTimeCase{"Swing", 5, 30.0f}, ClipTimeCase{"Once", 5, 30.0f},
                                           ClipTimeCase{"Swing", 15, 30.0f}, ClipTimeCase{"Once", 15, 60.0f},
                                           ClipTimeCase{"Swing", 25, 30.0f}, ClipTimeCase{"Once", 25, 60.0f},
                                           ClipTimeCase{"Swing", 40, 0.0f}, ClipTimeCase{"Once", 40, 60.0f}));

TEST_F(AnimatorTest, BonesAClipDoesNotKeyReturnToTheirRestRotation) {
    Transform& head = Head();
    GameObject& other = MakeRig("Other", {"ArmR", "Head"});
    // Set before the animator is added, so that this rotation is what the binding records as the
    // rest pose.
    Bone(other, "Head").SetLocalEulerAngles({0, 10, 0});
    Animator& second = AddAnimator(other, animator->controller);
    second.Play("Look");
    second.SetFloat("Blend", 1.0f);
    harness.Advance();
    EXPECT_ROTATION(Bone(other, "Head").LocalRotation(), glm::vec3(0, 60, 0));
    second.Play("Rest");  // keys only the arm
    harness.Advance();
    // The head returns to its authored 10 degrees, neither staying at 60 nor falling to zero.
    EXPECT_ROTATION(Bone(other, "Head").LocalRotation(), glm::vec3(0, 10, 0));
    // The first rig has a bone of the same name and runs the same controller, yet is not moved.
    EXPECT_ROTATION(head.LocalRotation(), glm::vec3(0, 0, 0));
}

TEST_F(AnimatorTest, AClonePosesItsOwnRigOnly) {
    GameObject* clone = harness.GetRuntime().Clone(*rig);
    ASSERT_NE(clone, nullptr);
    auto* copy = clone->GetComponent<Animator>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->controller, animator->controller);
    // Only the copy changes state. If it were still bound to the bones of the original, the
    // original's arm would move and its own would not.
    copy->Play("Raise");
    harness.Advance();
    EXPECT_ROTATION(Bone(*clone, "ArmR").LocalRotation(), glm::vec3(-80, 0, 0));
    EXPECT_ROTATION(Arm().LocalRotation(), glm::vec3(0, 0, 0));
}

TEST_F(AnimatorTest, InactiveAndDisabledAnimatorsStandStill) {
    animator->Play("Raise");
    animator->SetEnabled(false);
    harness.Advance(3);
    EXPECT_ROTATION(Arm().LocalRotation(), glm::vec3(0, 0, 0));
    // The disabled animator accepted the state but spent no time in it, so nothing is skipped when
    // it resumes.
    EXPECT_FLOAT_EQ(animator->CurrentStateInfo().normalizedTime, 0.0f);
    animator->SetEnabled(true);
    // The component is enabled again here, so this part tests the inactive object by itself.
    rig->SetActive(false);
    harness.Advance(3);
    EXPECT_ROTATION(Arm().LocalRotation(), glm::vec3(0, 0, 0));
    rig->SetActive(true);
    harness.Advance();
    // The state chosen before the pause is still current and poses the arm in the first active
    // frame.
    EXPECT_ROTATION(Arm().LocalRotation(), glm::vec3(-80, 0, 0));
}

TEST_F(AnimatorTest, ADestroyedAnimatorLeavesTheSystem) {
    auto* system = harness.GetRuntime().GetSystem<AnimationSystem>();
    EXPECT_EQ(system->AnimatorCount(), 1u);
    harness.GetScene().Destroy(rig);
    // Destroy is deferred, so the count is read only after frames have run. The fixture's rig and
    // animator pointers must not be used from here on.
    harness.Advance(2);
    EXPECT_EQ(system->AnimatorCount(), 0u);
}

// Swing stands at 12 degrees after two frames. Five more at normal speed would take it to 42, so a
// clock that kept running would show clearly.
TEST_F(AnimatorTest, TimeScaleZeroFreezesTheAnimation) {
    animator->Play("Swing");
    harness.Advance(2);
    const glm::quat before = Arm().LocalRotation();
    Time::SetTimeScale(0.0f);
    harness.Advance(5);
    // The scale is set through a static call, so it is put back before the check.
    Time::SetTimeScale(1.0f);
    EXPECT_LT(AngleBetween(Arm().LocalRotation(), before), 1e-3f);
}

TEST_F(AnimatorTest, UnknownStatesAndParametersChangeNothingAndSaySo) {
    // The four calls below each fail once, and the log must hold their lines in call order. A name
    // is quoted in its line, while an identifier is printed as a number.
    LogCapture log;
    animator->Play("raise");
    animator->CrossFade(12345, 0.1f);
    animator->SetFloat("blend", 1.0f);
    // Reading an unknown parameter is reported as well, and gives 0.
    EXPECT_FLOAT_EQ(animator->GetFloat("Missing"), 0.0f);
    // The controller field holds the name within the assets folder, but error lines give the full
    // path, so it is converted for the comparison.
    const std::string file = FileOf(animator->controller);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "Animator on 'Figure': no state \"raise\" in " + file,
                                "Animator on 'Figure': no state with id 12345 in " + file,
                                "Animator on 'Figure': no parameter \"blend\" in " + file,
                                "Animator on 'Figure': no parameter \"Missing\" in " + file,
                            }));
    EXPECT_EQ(animator->CurrentStateInfo().name, "Rest");
    EXPECT_FALSE(animator->IsInTransition());
    // The rejected "blend" must not have written its 1 to "Blend", which still holds its default.
    EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.0f);
}

TEST_F(AnimatorTest, StatesAreFoundByNameOrByTheHashOfTheName) {
    // FNV-1a 32-bit reference values, so identifiers written elsewhere stay valid.
    EXPECT_EQ(Animator::StringToHash("Look"), static_cast<int32_t>(0x69960bb6u));
    EXPECT_EQ(AnimationStateHash(""), static_cast<int32_t>(0x811c9dc5u));
    // Identifiers are signed, so a hash above 0x7fffffff comes out negative. The cast keeps the
    // bits the same for the comparison.
    EXPECT_EQ(AnimationStateHash("a"), static_cast<int32_t>(0xe40c292cu));
    // Picks the overload that takes an identifier, which leads to the same state as the name.
    animator->Play(Animator::StringToHash("Raise"));
    EXPECT_EQ(animator->CurrentStateInfo().name, "Raise");
    EXPECT_TRUE(animator->HasState("Look"));
    EXPECT_FALSE(animator->HasState("look"));
    EXPECT_TRUE(animator->HasState(Animator::StringToHash("Swing")));
}

TEST_F(AnimatorTest, AChangedControllerIsLoadedAndBoundAnew) {
    const std::string other = WriteFile("other.json", R"({
      "clips": [ { "name": "Nod", "length": 1, "bones": { "Head": [ { "time": 0, "rotation": [20, 0, 0] } ] } } ],
      "states": [ { "name": "Nod", "clip": "Nod" } ] })");
    // Assigns the field directly, with no call to announce the change.
    animator->controller = other;
    // No frame has run since the assignment, so asking for the state is enough to load the new
    // controller and enter its first state. The pose still needs the frame that follows.
    EXPECT_EQ(animator->CurrentStateInfo().name, "Nod");
    harness.Advance();
    EXPECT_ROTATION(Head().LocalRotation(), glm::vec3(20, 0, 0));
}

TEST_F(AnimatorTest, RebindFindsBonesAddedLater) {
    // A controller bone the rig lacked when it was first bound.
    GameObject& late = MakeRig("Late", {"ArmR"});
    Animator& second = AddAnimator(late, animator->controller);
    second.Play("Look");
    second.SetFloat("Blend", 1.0f);
    harness.Advance();
    // Sits under "Body", where MakeRig puts the other bones.
    GameObject& head = harness.GetScene().CreateObject("Head", late.GetTransform().Find("Body"));
    harness.Advance();
    // Bones are looked up when binding and not in every frame, so a bone added later stays unposed
    // until Rebind. The state and the parameter set earlier then pose it at 60.
    EXPECT_ROTATION(head.GetTransform().LocalRotation(), glm::vec3(0, 0, 0));
    second.Rebind();
    harness.Advance();
    EXPECT_ROTATION(head.GetTransform().LocalRotation(), glm::vec3(0, 60, 0));
}

// Uses a bare harness without the animation system or its component types, so each test adds just
// the wiring it is about. The controllers named here come from the harness's default assets, not
// from a scratch folder.
class AnimatorWiringTest : public ::testing::Test {
protected:
    Harness harness;
};

TEST_F(AnimatorWiringTest, WithoutTheSystemOneLineSaysSoAndTheStateStillChanges) {
    LogCapture log;
    GameObject& object = harness.GetScene().CreateObject("Lonely");
    GameObject& arm = harness.GetScene().CreateObject("ArmR", &object.GetTransform());
    // Adding the component in code works without registering its type; the missing system is
    // reported right here, before a controller is set.
    auto* animator = object.AddComponent<Animator>();
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"Animator on 'Lonely': the runtime has no AnimationSystem, so "
                                       "the rig is never posed (add one with "
                                       "AddSystem<AnimationSystem>())"});
    animator->SetController("animation/racer.json");
    animator->Play("Cheering");
    harness.Advance();
    EXPECT_EQ(animator->CurrentStateInfo().name, "Cheering");
    // The state changed above, but without the system nothing writes the pose, so the arm keeps
    // its rotation.
    EXPECT_ROTATION(arm.GetTransform().LocalRotation(), glm::vec3(0, 0, 0));
    // Setting a controller, playing and running a frame add no further lines.
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(AnimatorWiringTest, SceneFilesNameTheAnimatorAndItsControllerRelativeToTheAssets) {
    // Added before the scene is loaded, since an animator created without the system logs an error
    // and the log must stay empty.
    harness.GetRuntime().AddSystem<AnimationSystem>();
    RegisterAnimationComponents(harness.Components());
    LogCapture log;
    ASSERT_TRUE(harness.LoadSceneText(R"({ "objects": [ { "name": "Racer",
        "components": [ { "type": "Animator", "controller": "animation/racer.json" } ],
        "children": [ { "name": "Hips", "children": [ { "name": "LegL" } ] } ] } ] })"));
    auto* animator = harness.Find<Animator>("Racer");
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->HasController());
    animator->Play("StonePose");
    harness.Advance();
    // The leg lies two levels below the animator and is still found by name. The -36 comes from
    // the "StonePose" state of racer.json, so a change to that asset changes this expectation.
    EXPECT_ROTATION(harness.GetScene().Find("Racer/Hips/LegL")->GetTransform().LocalRotation(),
                    glm::vec3(-36, 0, 0));
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace engine::testing
