#pragma once
// World poses of scene objects as the physics world reads and writes them: composed from the local poses
// up the chain without building matrices, and written back so that reading them again gives what Bullet
// holds. Internal to engine/physics.

#include <LinearMath/btTransform.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/detail/physics_record.h"

namespace engine {

class Transform;

namespace detail {

struct ComposedPose {
    Pose pose;
    // The world matrix holds a shear (a non-uniform scale above a rotation): children's positions then
    // need the full matrices.
    bool isSheared = false;
};

// World pose by composing local poses up the chain: the same values Transform computes, as long as no
// ancestor's matrix is sheared.
ComposedPose Compose(const Transform& transform);

// The last parent a write composed, kept for its siblings written after it (the racers share one parent):
// while the parent's world version stays, so does its pose. Keep one only while no transform is
// destroyed, so that an address stands for one transform.
struct ParentPoseMemo {
    const Transform* parent = nullptr;
    uint64_t version = 0;
    ComposedPose above;
};
// Compose(parent), from the memo when it still holds.
const ComposedPose& ComposeParent(const Transform& parent, ParentPoseMemo& memo);

// Sets a transform's world pose, stamped with `stamp` and the one after (Transform::NewStamps), and
// returns its pose as Compose reads it back.
Pose WriteWorldPose(Transform& transform, const glm::vec3& position, const glm::quat& rotation,
                    uint64_t stamp, ParentPoseMemo& memo);
// The same for a new position only, the rotation kept: `pose` is the transform's pose as last read back.
Pose WriteWorldPosition(Transform& transform, const glm::vec3& position, const Pose& pose, uint64_t stamp,
                        ParentPoseMemo& memo);
// Where a Bullet object sits whose frame is `offset` from its scene object's (in the object's axes).
btTransform ProxyTransform(const Pose& pose, const glm::vec3& offset);

}  // namespace detail
}  // namespace engine
