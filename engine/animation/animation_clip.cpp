#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, bool isLooping)
    : name(std::move(name)), length(length), isLooping(isLooping) {}

void AnimationClip::SetKeys(size_t boneIndex, std::vector<RotationKey> keys) {
    // Bones may be keyed in any order: index 5 on an empty clip makes six lists, and the five left
    // empty count as not keyed.
    if (curves.size() <= boneIndex)
        curves.resize(boneIndex + 1);
    curves[boneIndex] = std::move(keys);
}

bool AnimationClip::HasKeys(size_t boneIndex) const {
    return boneIndex < curves.size() && !curves[boneIndex].empty();
}

float AnimationClip::ClipTime(float stateTime) const {
    // A NaN time (a broken speed or delta upstream) has no place in the clip; its start is the calm answer.
    if (std::isnan(stateTime))
        return 0.0f;
    if (!isLooping)
        return std::clamp(stateTime, 0.0f, length);
    // An infinite time has no phase within the loop.
    if (std::isinf(stateTime))
        return 0.0f;
    float wrapped = std::fmod(stateTime, length);
    if (wrapped < 0.0f)
        wrapped += length;
    return wrapped;
}

glm::quat AnimationClip::Sample(size_t boneIndex, float time, const glm::quat& rest) const {
    if (!HasKeys(boneIndex))
        return rest;
    const std::vector<RotationKey>& keys = curves[boneIndex];
    if (keys.size() == 1)
        return keys.front().rotation;
    const RotationKey& first = keys.front();
    const RotationKey& last = keys.back();
    // NaN fails every comparison below and would send the search past the last key.
    if (std::isnan(time))
        time = first.time;
    if (time <= first.time || time >= last.time) {
        if (!isLooping)
            return time <= first.time ? first.rotation : last.rotation;
        // Across the seam: from the last key to the first key one length later.
        const float gap = first.time + length - last.time;
        if (gap <= 0.0f)
            return time <= first.time ? first.rotation : last.rotation;
        const float since = time >= last.time ? time - last.time : time + length - last.time;
        // Infinite times (or a clip near the float limit) can give inf / inf here.
        const float across = since / gap;
        return glm::slerp(last.rotation, first.rotation,
                          std::isnan(across) ? 0.0f : std::clamp(across, 0.0f, 1.0f));
    }
    // First key later than `time`; keys are few, so a binary search buys little but costs nothing.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const RotationKey& key) { return t < key.time; });
    // Only keys out of order (set in code, never from a controller file) could put the search at either end.
    next = std::clamp(next, keys.begin() + 1, keys.end() - 1);
    const RotationKey& after = *next;
    const RotationKey& before = *(next - 1);
    const float span = after.time - before.time;
    const float factor = span > 0.0f ? (time - before.time) / span : 1.0f;
    return glm::slerp(before.rotation, after.rotation, factor);
}

}  // namespace engine
