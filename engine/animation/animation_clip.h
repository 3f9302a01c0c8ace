#pragma once
// One animation clip of a controller asset: a name, a length, a loop flag and, per bone, key frames of the
// bone's local rotation. A clip is an engine object, so its instance id identifies it for the whole run.

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.h"

namespace engine {

// A bone's local rotation at one moment of the clip.
struct RotationKey {
    float time = 0.0f;  // from the clip's start (s)
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class AnimationClip : public Object {
public:
    AnimationClip(std::string name, float length, bool isLooping);

    const std::string& Name() const { return name; }
    // Length of one pass (s); always positive.
    float Length() const { return length; }
    bool IsLooping() const { return isLooping; }

    // Keys of the bone with this index in the controller's bone table, in ascending time; `keys` must not
    // be empty. Bones without keys keep their rest rotation while this clip plays.
    void SetKeys(size_t boneIndex, std::vector<RotationKey> keys);
    bool HasKeys(size_t boneIndex) const;

    // Clip time of a state time (s): wrapped for a looping clip, held at the end for one that does not loop.
    float ClipTime(float stateTime) const;
    // The bone's rotation at clip time `time` (s), or `rest` for a bone this clip does not key. A looping
    // clip blends from its last key back to its first across the loop seam.
    glm::quat Sample(size_t boneIndex, float time, const glm::quat& rest) const;

private:
    std::string name;
    float length = 1.0f;
    bool isLooping = false;
    std::vector<std::vector<RotationKey>> curves;  // by bone index; empty: not keyed
};

}  // namespace engine
