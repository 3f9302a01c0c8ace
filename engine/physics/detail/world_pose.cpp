/*
 * Composes world poses by recursing to the root and applying local poses on the way back down, and
 * writes world poses by inverting that last step against the parent's pose. Both write functions
 * return the resulting world pose, so the caller need not compose it again. The parent's pose
 * comes through a memo the caller owns, which spares siblings the climb. Under a shear or a
 * near-zero scale the inversion does not work, and the write goes through Transform's own world
 * setter.
 */
#include "engine/physics/detail/world_pose.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/detail/bullet_glm.h"

namespace engine::detail {
namespace {

bool IsUniform(const glm::vec3& s) {
    return s.x == s.y && s.y == s.z;
}

// The pose of `transform` under a parent whose world pose is `above`.
ComposedPose Below(const ComposedPose& above, const Transform& transform) {
    ComposedPose result;
    // Scale first, then rotation, then position: a parent at (10, 0, 0) with scale 2 and no
    // rotation puts local (1, 0, 0) at (12, 0, 0).
    result.pose.position =
        above.isSheared
            ? transform.Position()
            : above.pose.position + above.pose.rotation * (above.pose.scale * transform.LocalPosition());
    result.pose.rotation = glm::normalize(above.pose.rotation * transform.LocalRotation());
    result.pose.scale = above.pose.scale * transform.LocalScale();
    // Once set, the flag stays set for everything further down the chain.
    result.isSheared = above.isSheared || (!IsUniform(above.pose.scale) &&
                                           transform.LocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return result;
}

}  // namespace

ComposedPose Compose(const Transform& transform) {
    const Transform* parent = transform.Parent();
    if (parent == nullptr)
        return {{transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()}, false};
    return Below(Compose(*parent), transform);
}

const ComposedPose& ComposeParent(const Transform& parent, ParentPoseMemo& memo) {
    const uint64_t version = parent.WorldVersion();
    // The returned reference points into the memo, so the next call with another parent overwrites
    // it.
    if (memo.parent != &parent || memo.version != version) {
        memo.above = Compose(parent);
        memo.parent = &parent;
        memo.version = version;
    }
    return memo.above;
}

Pose WriteWorldPose(Transform& transform, const glm::vec3& position, const glm::quat& rotation,
                    uint64_t stamp, ParentPoseMemo& memo) {
    const Transform* parent = transform.Parent();
    if (parent == nullptr) {
        transform.SetLocalPosition(position, stamp);
        transform.SetLocalRotation(rotation, stamp + 1);
        return {transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
    }
    const ComposedPose above = ComposeParent(*parent, memo);
    const glm::vec3& s = above.pose.scale;
    if (above.isSheared || std::abs(s.x) < 1e-12f || std::abs(s.y) < 1e-12f || std::abs(s.z) < 1e-12f) {
        transform.SetPositionAndRotation(position, rotation);
    } else {
        const glm::quat inverse = glm::inverse(above.pose.rotation);
        // Undoes Below in reverse order: with an unrotated parent at (10, 0, 0) and scale 2, a
        // target of (14, 0, 0) gives local (2, 0, 0).
        transform.SetLocalPosition((inverse * (position - above.pose.position)) / s, stamp);
        transform.SetLocalRotation(inverse * rotation, stamp + 1);
    }
    // Composed from the stored local values, since rounding can leave them slightly off the
    // requested pose.
    return Below(above, transform).pose;
}

Pose WriteWorldPosition(Transform& transform, const glm::vec3& position, const Pose& pose, uint64_t stamp,
                        ParentPoseMemo& memo) {
    const Transform* parent = transform.Parent();
    // Under a parent at rest at the origin, as the level's root sits, the local position is the world's.
    if (parent == nullptr || (parent->Parent() == nullptr && parent->LocalPosition() == glm::vec3(0.0f) &&
                              parent->LocalRotation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) &&
                              parent->LocalScale() == glm::vec3(1.0f))) {
        // The rotation is not touched here, so only the first stamp is used.
        transform.SetLocalPosition(position, stamp);
        return {position, pose.rotation, pose.scale};
    }
    return WriteWorldPose(transform, position, pose.rotation, stamp, memo);
}

btTransform ProxyTransform(const Pose& pose, const glm::vec3& offset) {
    // The offset is rotated but not scaled, so it must already be in world lengths.
    return btTransform(ToBullet(pose.rotation), ToBullet(pose.position + pose.rotation * offset));
}

}  // namespace engine::detail
