// A figure from a bone list: joints under their parents at scaled positions, bones the root already has
// kept, a list in the wrong order refused bone by bone, and the animator bound to what was built.

#include <gtest/gtest.h>

#include "engine/animation/figure_builder.h"
#include "engine/core/log.h"
#include "tests/engine/animation/animation_test_support.h"

namespace engine::testing {
namespace {

// The tests hand a bone list to FigureBuilder::Build under a fresh root object, then look the
// results up by path from the root's transform, so a path that resolves proves the parenting as
// well as the name. Most share this arm, a chain of three in which a parent stands before its
// child, as the builder requires. The list is a function-local static, made on first use and
// returned as const, so no test can alter it for another. Errors are read back through the
// fixture's log, and the animator test also runs frames through the harness.
const std::vector<FigureBone>& ArmBones() {
    static const std::vector<FigureBone> bones = {
        {"Shoulder", {}, {0.0f, 1.0f, 0.0f}},
        {"Elbow", "Shoulder", {0.0f, -0.3f, 0.0f}},
        {"Hand", "Elbow", {0.0f, -0.25f, 0.1f}},
    };
    return bones;
}

class FigureBuilderTest : public AnimationFixture {
protected:
    LogCapture log;
};

TEST_F(FigureBuilderTest, BuildsEachBoneUnderItsParentAtTheScaledJoint) {
    GameObject& root = harness.GetScene().CreateObject("Arm");
    Transform& first = FigureBuilder::Build(root, ArmBones(), 2.0f);
    // The returned transform is that of the first bone in the list, not of the root.
    EXPECT_EQ(first.GetGameObject().Name(), "Shoulder");
    const Transform* hand = root.GetTransform().Find("Shoulder/Elbow/Hand");
    ASSERT_NE(hand, nullptr);
    // Positions are local to the parent and the scale goes into each offset once: -0.25 * 2 =
    // -0.5, and 0.1 * 2 = 0.2 on z. Scale that piled up down the chain would give larger numbers
    // here.
    EXPECT_FLOAT_EQ(hand->LocalPosition().y, -0.5f);
    EXPECT_FLOAT_EQ(hand->LocalPosition().z, 0.2f);
    EXPECT_FLOAT_EQ(root.GetTransform().Find("Shoulder")->LocalPosition().y, 2.0f);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(FigureBuilderTest, KeepsTheBonesTheRootAlreadyHas) {
    GameObject& root = harness.GetScene().CreateObject("Arm");
    GameObject& shoulder = harness.GetScene().CreateObject("Shoulder", &root.GetTransform());
    shoulder.GetTransform().SetLocalPosition({0.5f, 0.5f, 0.5f});
    // This build already meets an existing Shoulder and adds Elbow and Hand below it. The count
    // taken after it is the baseline that the second build must leave unchanged.
    FigureBuilder::Build(root, ArmBones());
    const size_t objects = harness.GetScene().LiveObjectCount();
    FigureBuilder::Build(root, ArmBones());
    EXPECT_EQ(harness.GetScene().LiveObjectCount(), objects);
    EXPECT_EQ(root.GetTransform().ChildCount(), 1u);
    // An authored joint is not moved back to the list's position.
    EXPECT_FLOAT_EQ(shoulder.GetTransform().LocalPosition().x, 0.5f);
    EXPECT_NE(shoulder.GetTransform().Find("Elbow/Hand"), nullptr);
}

TEST_F(FigureBuilderTest, ABoneListedBeforeItsParentIsLeftOutWithOneLine) {
    const std::vector<FigureBone> bones = {
        {"Hand", "Elbow", {0.0f, -0.25f, 0.0f}},
        {"Elbow", {}, {0.0f, 1.0f, 0.0f}},
    };
    GameObject& root = harness.GetScene().CreateObject("Arm");
    Transform& first = FigureBuilder::Build(root, bones);
    // Elbow is second in the list but the first bone built, so a refused bone does not count as
    // the result.
    EXPECT_EQ(first.GetGameObject().Name(), "Elbow");
    // Hand is not picked up later, once its parent exists: the list is not gone through again for
    // it.
    EXPECT_EQ(root.GetTransform().Find("Elbow/Hand"), nullptr);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "Figure 'Arm': bone 'Hand' hangs from 'Elbow', which is not listed before it"}));
}

TEST_F(FigureBuilderTest, AnEmptyListGivesTheRootBack) {
    GameObject& root = harness.GetScene().CreateObject("Nothing");
    // The addresses are compared, so this must be the root's own transform and not an equal one.
    EXPECT_EQ(&FigureBuilder::Build(root, {}), &root.GetTransform());
    EXPECT_EQ(root.GetTransform().ChildCount(), 0u);
}

TEST_F(FigureBuilderTest, TheAnimatorPosesTheBonesBuiltAfterIt) {
    // The clip has a single key at time 0, so Elbow's pose is 90 degrees wherever in the clip the
    // frame lands.
    const std::string controller = WriteFile("arm.json", R"({
        "clips": [ { "name": "Wave", "length": 1, "loop": true,
                     "bones": { "Elbow": [ { "time": 0, "rotation": [0, 0, 90] } ] } } ],
        "states": [ { "name": "Wave", "clip": "Wave" } ] })");
    GameObject& root = harness.GetScene().CreateObject("Arm");
    Animator& animator = AddAnimator(root, controller);
    harness.Advance();  // bound while there were no bones yet
    FigureBuilder::Build(root, ArmBones());
    animator.Play("Wave");
    // The pose is written during a frame, so one has to run after the bones are built and the
    // state is played.
    harness.Advance();
    EXPECT_ROTATION(root.GetTransform().Find("Shoulder/Elbow")->LocalRotation(), glm::vec3(0, 0, 90));
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace engine::testing
