/*
 * Plays animator states and measures the clips behind them, by name or by number. The public
 * overloads for both key types funnel into shared templates: ClipWait calls ClipLength, which
 * finds the clip and then calls PlayByType to start the state. Failures never throw here: a
 * missing animator or controller is logged and gives 0 or no wait, while a missing clip gives the
 * same result without a log line. The SafePlay and SafeCrossFade calls skip an absent animator
 * silently.
 */
#include "core_extensions/extensions/animator_extensions.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace CoreExtensions {
namespace {

using engine::AnimationClip;
using engine::Animator;

// When several clips share the name, the first in the order of Clips() wins.
const AnimationClip* FirstClip(const Animator& animator, std::string_view name) {
    for (const AnimationClip* clip : animator.Clips()) {
        if (clip->Name() == name)
            return clip;
    }
    return nullptr;
}

const AnimationClip* FirstClip(const Animator& animator, int32_t id) {
    for (const AnimationClip* clip : animator.Clips()) {
        if (clip->InstanceId() == id)
            return clip;
    }
    return nullptr;
}

// State is either std::string_view or int32_t, so one body serves both public overloads and the
// matching Play or CrossFade overload is chosen at compile time.
template <class State>
void PlayByType(AnimatorExtensions::AnimatorRef animator, State state, AnimationPlayType playType,
                float crossFadeTime) {
    // The mode is tested before the animator, so DurationOnly or an unknown value returns quietly
    // even when the animator is absent.
    if (playType != AnimationPlayType::CrossFade && playType != AnimationPlayType::Regular)
        return;
    if (!engine::IsPresent(animator)) {
        engine::Log::Error(
            "AnimatorExtensions.PlayAnimationByType: the animator is absent; nothing is played");
        return;
    }
    if (playType == AnimationPlayType::CrossFade) {
        animator->CrossFade(state, crossFadeTime);
    } else {
        animator->Play(state);
    }
}

// Duration and YieldDuration in one: `operation` and `neutral` word the misuse line.
template <class State>
float ClipLength(std::string_view operation, std::string_view neutral,
                 AnimatorExtensions::AnimatorRef animator, State state, AnimationPlayType playType,
                 float crossFadeTime) {
    // This has to come first, because the controller test and the clip search below both
    // dereference the animator.
    if (!engine::IsPresent(animator)) {
        engine::Log::Error("AnimatorExtensions." + std::string(operation) + ": the animator is absent; " +
                           std::string(neutral));
        return 0.0f;
    }
    if (!animator->HasController()) {
        engine::Log::Error("AnimatorExtensions." + std::string(operation) + ": the animator on '" +
                           animator->GetGameObject().Path() + "' runs no controller asset; " +
                           std::string(neutral));
        return 0.0f;
    }
    // The type of state picks the FirstClip overload: text is compared with clip names, a number
    // with instance ids.
    const AnimationClip* clip = FirstClip(*animator, state);
    // Leaving before PlayByType means that a state without a matching clip is never started.
    if (clip == nullptr)
        return 0.0f;
    // Reached in every mode; with DurationOnly the call does nothing and only the length is
    // returned.
    PlayByType(animator, state, playType, crossFadeTime);
    return clip->Length();
}

// Passes the name YieldDuration down so that a logged error names the public call the caller made.
template <class State>
std::optional<engine::Wait> ClipWait(AnimatorExtensions::AnimatorRef animator, State state,
                                     AnimationPlayType playType, float crossFadeTime) {
    const float length = ClipLength("YieldDuration", "no wait", animator, state, playType, crossFadeTime);
    // The exact comparison works because ClipLength returns a literal 0 on failure. A clip of
    // length 0 also ends here, although its state may already have been started.
    if (length == 0.0f)
        return std::nullopt;
    // The wait covers the clip's own length: a clip of 1.5 seconds gives Wait::Seconds(1.5),
    // whatever crossFadeTime is.
    return engine::Wait::Seconds(length);
}

}  // namespace

void AnimatorExtensions::SafePlay(AnimatorRef animator, std::string_view animationName) {
    if (engine::IsPresent(animator))
        animator->Play(animationName);
}

void AnimatorExtensions::SafePlay(AnimatorRef animator, int32_t animationId) {
    if (engine::IsPresent(animator))
        animator->Play(animationId);
}

void AnimatorExtensions::SafeCrossFade(AnimatorRef animator, std::string_view animationName, float fadeTime) {
    if (engine::IsPresent(animator))
        animator->CrossFade(animationName, fadeTime);
}

void AnimatorExtensions::SafeCrossFade(AnimatorRef animator, int32_t animationId, float fadeTime) {
    if (engine::IsPresent(animator))
        animator->CrossFade(animationId, fadeTime);
}

void AnimatorExtensions::PlayAnimationByType(AnimatorRef animator, std::string_view animationName,
                                             AnimationPlayType playType, float crossFadeTime) {
    PlayByType(animator, animationName, playType, crossFadeTime);
}

void AnimatorExtensions::PlayAnimationByType(AnimatorRef animator, int32_t animationId,
                                             AnimationPlayType playType, float crossFadeTime) {
    PlayByType(animator, animationId, playType, crossFadeTime);
}

float AnimatorExtensions::Duration(AnimatorRef animator, std::string_view animationName,
                                   AnimationPlayType playType, float crossFadeTime) {
    return ClipLength("Duration", "0 seconds", animator, animationName, playType, crossFadeTime);
}

float AnimatorExtensions::Duration(AnimatorRef animator, int32_t id, AnimationPlayType playType,
                                   float crossFadeTime) {
    return ClipLength("Duration", "0 seconds", animator, id, playType, crossFadeTime);
}

std::optional<engine::Wait> AnimatorExtensions::YieldDuration(AnimatorRef animator, int32_t id,
                                                              AnimationPlayType playType,
                                                              float crossFadeTime) {
    return ClipWait(animator, id, playType, crossFadeTime);
}

std::optional<engine::Wait> AnimatorExtensions::YieldDuration(AnimatorRef animator,
                                                              std::string_view animationName,
                                                              AnimationPlayType playType,
                                                              float crossFadeTime) {
    return ClipWait(animator, animationName, playType, crossFadeTime);
}

}  // namespace CoreExtensions
