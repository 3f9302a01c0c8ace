#pragma once
// Small operations on an Animator: play or cross-fade only when it is present, pick play or cross-fade by
// a mode value, and time the clip behind a state, optionally starting the state at the same time.
// Cross-fade lengths are fractions of the current state's length, as the Animator takes them.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace CoreExtensions {

enum class AnimationPlayType : int32_t {
    DurationOnly = 0,  // nothing is played
    Regular = 1,       // the state is played at once
    CrossFade = 2,     // the animator cross-fades to the state
};

class AnimatorExtensions {
public:
    using AnimatorRef = const engine::Handle<engine::Animator>&;

    // Do nothing when the animator is unset or destroyed.
    static void SafePlay(AnimatorRef animator, std::string_view animationName);
    static void SafePlay(AnimatorRef animator, int32_t animationId);
    static void SafeCrossFade(AnimatorRef animator, std::string_view animationName, float fadeTime = 0.1f);
    static void SafeCrossFade(AnimatorRef animator, int32_t animationId, float fadeTime = 0.1f);

    // CrossFade cross-fades, Regular plays at once, DurationOnly and any other value do nothing.
    static void PlayAnimationByType(AnimatorRef animator, std::string_view animationName,
                                    AnimationPlayType playType, float crossFadeTime = 0.1f);
    static void PlayAnimationByType(AnimatorRef animator, int32_t animationId, AnimationPlayType playType,
                                    float crossFadeTime = 0.1f);

    // Length (s) of the controller's first clip named `animationName` (exact case), after playing the state
    // of that name by `playType`; 0, with nothing played, when no clip has the name. Scans the clips on
    // every call.
    static float Duration(AnimatorRef animator, std::string_view animationName,
                          AnimationPlayType playType = AnimationPlayType::DurationOnly,
                          float crossFadeTime = 0.1f);
    // The same with the first clip whose instance id is `id`, and then the state whose identifier is `id`.
    static float Duration(AnimatorRef animator, int32_t id,
                          AnimationPlayType playType = AnimationPlayType::DurationOnly,
                          float crossFadeTime = 0.1f);

    // Duration as a wait for a routine: none where Duration gives 0 (a routine awaiting none goes on after
    // one frame), else a wait of the clip's length.
    static std::optional<engine::Wait> YieldDuration(
        AnimatorRef animator, int32_t id, AnimationPlayType playType = AnimationPlayType::DurationOnly,
        float crossFadeTime = 0.1f);
    static std::optional<engine::Wait> YieldDuration(
        AnimatorRef animator, std::string_view animationName,
        AnimationPlayType playType = AnimationPlayType::DurationOnly, float crossFadeTime = 0.1f);
};

}  // namespace CoreExtensions
