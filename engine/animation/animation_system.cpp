/*
 * Steps the registered animators and shares loaded controller assets among them. Each OnAnimate
 * first drops the handles whose animator is gone, then evaluates the active ones. LoadController
 * looks a file up as it is spelled, then by its canonical path, and reads it only when both miss.
 */
#include "engine/animation/animation_system.h"

#include "engine/core/log.h"

#include <algorithm>

#include "engine/animation/animator.h"

namespace engine {

void AnimationSystem::Register(Animator& animator) {
    animators.emplace_back(&animator);
}

void AnimationSystem::OnAnimate(float deltaTime) {
    std::erase_if(animators, [](const Handle<Animator>& animator) { return !animator; });
    // By index, with the size read again on each turn: an animator registered during the loop
    // could move the vector's storage, and would still be reached this frame.
    for (size_t i = 0; i < animators.size(); ++i) {
        Animator* animator = animators[i].Get();
        if (animator != nullptr && animator->IsActiveAndEnabled())
            animator->Evaluate(deltaTime, posesBones);
    }
}

std::shared_ptr<const AnimatorController> AnimationSystem::LoadController(const std::filesystem::path& file,
                                                                          std::string* problem) {
    // Animators pass the canonical file, which is its own key: the file system is asked only for other
    // spellings.
    auto cached = controllers.find(file.string());
    std::filesystem::path key = file;
    if (cached == controllers.end()) {
        std::error_code error;
        key = std::filesystem::weakly_canonical(file, error);
        // Without a canonical form, the path tidied as text alone serves as the key.
        if (error)
            key = file.lexically_normal();
        cached = controllers.find(key.string());
    }
    if (cached != controllers.end()) {
        if (problem != nullptr)
            *problem = cached->second.problem;
        return cached->second.asset;
    }
    std::string why;
    auto loaded = AnimatorController::Load(file, &why);
    if (!loaded) {
        if (problem != nullptr) {
            *problem = why;
        } else {
            Log::Error(why);
        }
    }
    controllers.emplace(key.string(), LoadedController{loaded, why});
    return loaded;
}

size_t AnimationSystem::AnimatorCount() const {
    return static_cast<size_t>(std::count_if(
        animators.begin(), animators.end(), [](const Handle<Animator>& animator) { return bool(animator); }));
}

}  // namespace engine
