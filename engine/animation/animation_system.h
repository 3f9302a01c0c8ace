#pragma once
// Evaluates every live, active Animator once per frame in the runtime's animation phase (after routines
// and tweens, before the late per-frame calls), in the order the animators were created, and keeps one
// copy of each controller asset for all the animators that run it.
//
//   runtime.AddSystem<AnimationSystem>();   // before the scene loads: animators register when created

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/object.h"
#include "engine/core/system.h"

namespace engine {

class Animator;

class AnimationSystem : public System {
public:
    void OnAnimate(float deltaTime) override;
    void OnSceneCleared() override { animators.clear(); }

    // Called by Animator::OnCreate.
    void Register(Animator& animator);
    // The asset of a file, read on first use; a file that failed stays failed for the run, so a bad asset
    // shared by many animators logs its error line once. With `problem` given, the failure's line goes
    // there instead, every time it is asked for (a scene file that names the asset is refused with it).
    std::shared_ptr<const AnimatorController> LoadController(const std::filesystem::path& file,
                                                             std::string* problem = nullptr);

    // Registered animators that still exist.
    size_t AnimatorCount() const;

    // Off for a run that draws nothing and reads no bone (the headless races): the animators keep their
    // time and states, and the bones keep the rotations they have. On by default.
    void SetPosesBones(bool isPosing) { posesBones = isPosing; }
    bool PosesBones() const { return posesBones; }

private:
    std::vector<Handle<Animator>> animators;
    struct LoadedController {
        std::shared_ptr<const AnimatorController> asset;
        std::string problem;  // why it failed, when it did
    };
    std::map<std::string, LoadedController> controllers;
    bool posesBones = true;
};

}  // namespace engine
