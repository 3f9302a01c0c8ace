// What happens to the rig when the animator's controller changes or it rebinds mid-animation: every bone
// the new binding does not key goes back to the rotation it was authored with, never left frozen in the
// pose of the moment, and a bone that stays bound keeps its authored rest.

#include <gtest/gtest.h>

#include "tests/engine/animation/animation_test_support.h"

namespace engine::testing {
namespace {

// Keys the arm and the head.
constexpr const char* kFullController = R"({
  "clips": [
    { "name": "Pose", "length": 1, "loop": true, "bones": {
        "ArmR": [ { "time": 0, "rotation": [-80, 0, 0] } ], "Head": [ { "time": 0, "rotation": [0, 60, 0] } ] } },
    { "name": "HeadOnly", "length": 1, "loop": true, "bones": { "Head": [ { "time": 0, "rotation": [0, 60, 0] } ] } }
  ],
  "states": [ { "name": "Pose", "clip": "Pose" }, { "name": "HeadOnly", "clip": "HeadOnly" } ]
})";

// Keys the head only, and has a state that keys nothing.
constexpr const char* kNodController = R"({
  "clips": [
    { "name": "Nod", "length": 1, "loop": true, "bones": { "Head": [ { "time": 0, "rotation": [20, 0, 0] } ] } },
    { "name": "Empty", "length": 1, "loop": true }
  ],
  "states": [ { "name": "Nod", "clip": "Nod" }, { "name": "Still", "clip": "Empty" } ]
})";

const glm::vec3 kArmRest{0, 10, 0};
const glm::vec3 kHeadRest{0, 0, 15};

class AnimatorRigTest : public AnimationFixture {
protected:
    GameObject* rig = nullptr;
    Animator* animator = nullptr;
    std::string full;
    std::string nod;

    void SetUp() override {
        full = WriteFile("full.json", kFullController);
        nod = WriteFile("nod.json", kNodController);
        rig = &MakeRig("Figure", {"ArmR", "Head"});
        Arm().SetLocalEulerAngles(kArmRest);
        Head().SetLocalEulerAngles(kHeadRest);
        animator = &AddAnimator(*rig, full);
        animator->Play("Pose");
        harness.Advance(3);  // mid-animation
        ASSERT_LT(AngleBetween(Arm().LocalRotation(), QuaternionFromEuler({-80, 0, 0})), 0.05f);
    }
    Transform& Arm() { return Bone(*rig, "ArmR"); }
    Transform& Head() { return Bone(*rig, "Head"); }
};

TEST_F(AnimatorRigTest, SwitchingControllersReturnsBonesTheNewOneDoesNotKeyToTheirRest) {
    animator->controller = nod;
    harness.Advance();
    EXPECT_ROTATION(Head().LocalRotation(), glm::vec3(20, 0, 0));
    EXPECT_ROTATION(Arm().LocalRotation(), kArmRest);

    // The head stayed bound across the switch: its rest is still the authored one, not the old pose.
    animator->Play("Still");
    harness.Advance();
    EXPECT_ROTATION(Head().LocalRotation(), kHeadRest);
    EXPECT_ROTATION(Arm().LocalRotation(), kArmRest);

    // And back: the arm is posed again, then rests again when the state leaves it out.
    animator->controller = full;
    animator->Play("Pose");
    harness.Advance();
    EXPECT_ROTATION(Arm().LocalRotation(), glm::vec3(-80, 0, 0));
    animator->Play("HeadOnly");
    harness.Advance();
    EXPECT_ROTATION(Arm().LocalRotation(), kArmRest);
    EXPECT_ROTATION(Head().LocalRotation(), glm::vec3(0, 60, 0));
}

TEST_F(AnimatorRigTest, SwitchingControllersInsideACrossFadeLeavesNoBoneHalfWay) {
    animator->CrossFade("HeadOnly", 1.0f);
    harness.Advance(5);
    ASSERT_TRUE(animator->IsInTransition());
    animator->controller = nod;
    harness.Advance();
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_ROTATION(Arm().LocalRotation(), kArmRest);
    EXPECT_ROTATION(Head().LocalRotation(), glm::vec3(20, 0, 0));
}

TEST_F(AnimatorRigTest, RebindingMidAnimationKeepsTheAuthoredRestNotThePoseOfTheMoment) {
    animator->Rebind();
    animator->Play("HeadOnly");
    harness.Advance();
    EXPECT_ROTATION(Arm().LocalRotation(), kArmRest);
    EXPECT_ROTATION(Head().LocalRotation(), glm::vec3(0, 60, 0));
}

TEST_F(AnimatorRigTest, RebindingARebuiltRigTakesTheNewBonesRestAndLeavesTheOldBone) {
    // The arm is rebuilt with another authored rotation; the old one is taken out of the rig.
    Transform& oldArm = Arm();
    oldArm.SetParent(nullptr);
    GameObject& newArm = harness.GetScene().CreateObject("ArmR", rig->GetTransform().Find("Body"));
    newArm.GetTransform().SetLocalEulerAngles({0, 30, 0});
    animator->Rebind();
    harness.Advance();
    EXPECT_ROTATION(newArm.GetTransform().LocalRotation(), glm::vec3(-80, 0, 0));
    animator->Play("HeadOnly");
    harness.Advance();
    EXPECT_ROTATION(newArm.GetTransform().LocalRotation(), glm::vec3(0, 30, 0));
    // The animator let go of the old arm, and let it go at its rest.
    EXPECT_ROTATION(oldArm.LocalRotation(), kArmRest);
}

}  // namespace
}  // namespace engine::testing
