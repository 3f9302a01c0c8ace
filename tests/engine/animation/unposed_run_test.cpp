// A run that reads no bone (the headless races) turns bone posing off: the animators' time and states,
// cross-fades included, move exactly as when posing, and the bones are left as they are. Turned on
// again, the very next frame writes the pose the posing run has.

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/animation/animation_test_support.h"

namespace engine::testing {
namespace {

constexpr const char* kController = R"({
  "clips": [
    { "name": "Rest", "length": 2, "loop": true, "bones": { "ArmR": [ { "time": 0, "rotation": [0, 0, 0] }, { "time": 2, "rotation": [0, 0, 40] } ] } },
    { "name": "Raise", "length": 1, "loop": true, "bones": { "ArmR": [ { "time": 0, "rotation": [-80, 0, 0] }, { "time": 1, "rotation": [-60, 0, 0] } ] } }
  ],
  "states": [ { "name": "Rest", "clip": "Rest" }, { "name": "Raise", "clip": "Raise" } ]
})";

class UnposedRunTest : public AnimationFixture {};

TEST_F(UnposedRunTest, TimeAndStatesMoveAsWhenPosingWhileTheBonesStayPut) {
    const std::string controller = WriteFile("animation/unposed.json", kController);
    GameObject& posed = MakeRig("Posed", {"ArmR"});
    GameObject& unposed = MakeRig("Unposed", {"ArmR"});
    Animator& posing = AddAnimator(posed, controller);
    Animator& resting = AddAnimator(unposed, controller);
    const glm::quat authored = QuaternionFromEuler({0.0f, 10.0f, 0.0f});
    Bone(unposed, "ArmR").SetLocalRotation(authored);

    // Both are evaluated by hand, one posing and one not, through a fade and an interrupted fade.
    auto step = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            posing.Evaluate(0.05f);
            resting.Evaluate(0.05f, false);
        }
    };
    step(7);
    posing.CrossFade("Raise", 0.5f);
    resting.CrossFade("Raise", 0.5f);
    step(5);
    posing.CrossFade("Rest", 0.5f);
    resting.CrossFade("Rest", 0.5f);
    step(3);
    EXPECT_EQ(resting.CurrentStateInfo().name, posing.CurrentStateInfo().name);
    EXPECT_EQ(resting.CurrentStateInfo().normalizedTime, posing.CurrentStateInfo().normalizedTime);
    EXPECT_EQ(resting.NextStateInfo().normalizedTime, posing.NextStateInfo().normalizedTime);
    EXPECT_EQ(resting.TransitionWeight(), posing.TransitionWeight());
    EXPECT_EQ(Bone(unposed, "ArmR").LocalRotation(), authored) << "an unposed bone keeps its rotation";
    EXPECT_GT(AngleBetween(Bone(posed, "ArmR").LocalRotation(), authored), 1.0f);

    posing.Evaluate(0.05f);
    resting.Evaluate(0.05f);
    EXPECT_EQ(Bone(unposed, "ArmR").LocalRotation(), Bone(posed, "ArmR").LocalRotation());
}

TEST_F(UnposedRunTest, TheSystemPassesItsSettingToEveryAnimator) {
    const std::string controller = WriteFile("animation/unposed.json", kController);
    GameObject& rig = MakeRig("Rig", {"ArmR"});
    AddAnimator(rig, controller);
    auto* system = harness.GetRuntime().GetSystem<AnimationSystem>();
    ASSERT_TRUE(system->PosesBones()) << "posing is the default";
    system->SetPosesBones(false);
    const glm::quat authored = Bone(rig, "ArmR").LocalRotation();
    harness.Advance(10);
    EXPECT_EQ(Bone(rig, "ArmR").LocalRotation(), authored);
    system->SetPosesBones(true);
    harness.Advance(1);
    EXPECT_GT(AngleBetween(Bone(rig, "ArmR").LocalRotation(), authored), 1.0f);
}

}  // namespace
}  // namespace engine::testing
