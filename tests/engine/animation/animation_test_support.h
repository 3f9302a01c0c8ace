#pragma once
// Shared pieces of the animation tests: a harness with the animation system, controller files written to
// the harness's throw-away folder, a small rig, and rotation comparisons in degrees.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "engine/animation/register_animation_components.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/testing/harness.h"
#include "engine/core/math.h"
#include "tests/engine/core/scratch_assets.h"

namespace engine::testing {

// Angle between two rotations (degrees).
inline float AngleBetween(const glm::quat& a, const glm::quat& b) {
    const float dot = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return glm::degrees(2.0f * std::acos(std::min(1.0f, dot)));
}

#define EXPECT_ROTATION(actual, eulerDegrees) \
    EXPECT_LT(::engine::testing::AngleBetween((actual), ::engine::QuaternionFromEuler(eulerDegrees)), 0.05f)

class AnimationFixture : public ::testing::Test {
protected:
    // An animator loads controllers only from inside its assets folder, so the test controllers are
    // written into a throw-away one, beside a copy of the shipped controllers.
    ScratchAssets assets{"animation", "project.json"};
    Harness harness{1, assets.Root()};

    AnimationFixture() {
        harness.GetRuntime().AddSystem<AnimationSystem>();
        RegisterAnimationComponents(harness.Components());
        // 20 frames a second keeps the arithmetic of the expectations round.
        harness.GetRuntime().SetHeadlessDelta(0.05f);
    }

    // Writes a controller file into the assets folder and returns its name there, as animators take it.
    std::string WriteFile(const std::string& name, const std::string& text) {
        return assets.Write(name, text);
    }
    // The file behind a controller name, as error lines and AnimatorController::Source name it.
    std::string FileOf(const std::string& name) const { return assets.File(name); }

    // An object with one child per bone name, nested under "Body" so that bones are found at any depth.
    GameObject& MakeRig(const std::string& name, std::initializer_list<const char*> boneNames) {
        GameObject& root = harness.GetScene().CreateObject(name);
        GameObject& body = harness.GetScene().CreateObject("Body", &root.GetTransform());
        for (const char* bone : boneNames)
            harness.GetScene().CreateObject(bone, &body.GetTransform());
        return root;
    }

    Animator& AddAnimator(GameObject& root, const std::string& controller) {
        auto* animator = root.AddComponent<Animator>();
        animator->SetController(controller);
        return *animator;
    }

    static Transform& Bone(GameObject& root, const std::string& name) {
        return *root.GetTransform().Find("Body/" + name);
    }
};

}  // namespace engine::testing
