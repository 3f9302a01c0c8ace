#pragma once
// Plays a controller asset on a rig of child transforms: states played at once or cross-faded, float
// parameters for blends, and every frame (in the runtime's animation phase, through AnimationSystem) the
// pose written to the bones, found by object name among the descendants.
//
// Timing rules: a state that Play or CrossFade enters starts at its beginning, and the animation pass of
// the same frame advances it by that frame's delta. A cross-fade lasts `normalizedTransitionDuration`
// times the current state's length; the current state keeps playing under it and the fade's weight rises
// linearly to 1, when the new state becomes current. A cross-fade that interrupts another fades from the
// pose of that moment, and the state it was fading to counts as the current state for its length.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/detail/animation_hash.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {

// What the controller is playing, as reported by the animator.
struct AnimatorStateInfo {
    std::string name;
    // AnimationStateHash of the name.
    int32_t id = 0;
    // Passes played: 0.5 is half way; a clip that does not loop holds its last pose past 1.
    float normalizedTime = 0.0f;
    // One pass at the current parameter values (s).
    float length = 0.0f;
    // False when there is no such state (no controller, or no transition for NextStateInfo).
    bool isValid = false;
};

class Animator : public Component {
    ENGINE_COMPONENT("Animator")
public:
    // Controller asset, relative to the assets folder ("animation/racer.json"); empty plays nothing. A path
    // that is absolute or leads out of the folder (by ".." or a symlink) is refused with one error line.
    // Set in code, it loads when first used; read from a scene file, it loads at once, and a controller
    // that cannot be used refuses the file.
    std::string controller;

    void Reflect(FieldVisitor& visitor) override;

    static int32_t StringToHash(std::string_view stateName) { return AnimationStateHash(stateName); }

    // Sets `controller` and loads it now; false (after the loader's error line) when it cannot be used.
    bool SetController(std::string path);
    // The loaded asset, loading it first when `controller` changed; null when there is none.
    const AnimatorController* Controller() const;
    bool HasController() const { return Controller() != nullptr; }
    // The asset's clips in its order; empty without a controller.
    const std::vector<const AnimationClip*>& Clips() const;
    bool HasState(std::string_view stateName) const;
    bool HasState(int32_t stateId) const;

    // Switches to the state at once, ending any cross-fade. An unknown state changes nothing and logs a line.
    void Play(std::string_view stateName);
    void Play(int32_t stateId);
    // Fades to the state over `normalizedTransitionDuration` times the current state's length; 0 or less
    // switches at once.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration);
    void CrossFade(int32_t stateId, float normalizedTransitionDuration);

    // An unknown parameter logs a line; GetFloat then gives 0.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // The state playing, or being faded away from during a cross-fade.
    AnimatorStateInfo CurrentStateInfo() const;
    // The state being faded to; invalid outside a cross-fade.
    AnimatorStateInfo NextStateInfo() const;
    bool IsInTransition() const { return transition.isActive; }
    // Weight of the state being faded to, 0 to 1; 0 outside a cross-fade.
    float TransitionWeight() const;
    // Length of the running cross-fade (s); 0 outside one.
    float TransitionDuration() const { return transition.isActive ? transition.duration : 0.0f; }

    // Finds the bones again (after the rig was rebuilt); rest rotations of bones found before are kept.
    // Here and when the controller changes, a bone no longer posed goes back to its rest rotation.
    void Rebind();
    // Advances time by `deltaTime` (s) and writes the pose; AnimationSystem calls it once per frame.
    // Without `posesBones` only the time and the states move on (a run where nothing reads the bones).
    void Evaluate(float deltaTime, bool posesBones = true);

    void OnCreate() override;

private:
    struct Playhead {
        int32_t state = -1;
        float normalizedTime = 0.0f;
    };
    struct Transition {
        bool isActive = false;
        Playhead target;
        float elapsed = 0.0f;   // (s)
        float duration = 0.0f;  // (s)
        // Set when this fade interrupted another: it fades from `frozenPose` instead of the current state.
        bool isFromFrozenPose = false;
    };

    // With `problem` given, a refusal goes there (without naming this animator) instead of the log.
    void LoadIfChanged(std::string* problem = nullptr) const;
    int32_t ResolveState(std::string_view stateName, const char* operation) const;
    int32_t ResolveState(int32_t stateId, const char* operation) const;
    void PlayIndex(int32_t state);
    void CrossFadeIndex(int32_t state, float normalizedTransitionDuration);
    AnimatorStateInfo Describe(const Playhead& playhead) const;
    float LengthOf(const Playhead& playhead) const;
    void Advance(Playhead& playhead, float deltaTime) const;
    // The blended pose of this moment into `pose`.
    void ComputePose(std::vector<glm::quat>& pose);
    void BindIfNeeded();
    // "Animator on 'Level/Racer'", for log lines.
    std::string Owner() const;

    // Loading is lazy so that code may set `controller` after adding the component.
    mutable std::shared_ptr<const AnimatorController> asset;
    mutable std::string loadedPath;
    mutable bool didTryLoad = false;
    mutable std::vector<float> parameterValues;
    mutable Playhead current;
    mutable Transition transition;

    const AnimatorController* boundAsset = nullptr;
    std::vector<Handle<Transform>> bones;  // by the controller's bone index; unset where not found
    std::vector<glm::quat> rest;
    std::vector<glm::quat> frozenPose;
    std::vector<glm::quat> scratchFrom;
    // The pose an interrupted fade is frozen in is worked out here first (see CrossFadeIndex).
    std::vector<glm::quat> interruptedPose;
    std::vector<glm::quat> scratchTo;
    std::vector<glm::quat> scratchPose;
};

}  // namespace engine
