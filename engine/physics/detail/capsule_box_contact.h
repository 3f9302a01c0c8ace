#pragma once
// The nearest points of a capsule and a box, worked out exactly: the capsule is its segment rounded by its
// radius, the box its inner box (half extents less the margin) rounded by its margin, as Bullet's convex
// tests see both. Internal to engine/physics.

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine::detail {

struct CapsuleBox {
    btVector3 normal;     // unit, out of the box towards the capsule (world)
    btVector3 onBox;      // the box's surface point (world, m)
    btVector3 onCapsule;  // the capsule's surface point (world, m)
    float distance = 0.0f;  // between the surfaces along the normal; negative when they overlap (m)
};

// The capsule around the segment of half length `halfHeight` along its frame's `axis`; the box of inner
// half extents `core` rounded by `margin`.
CapsuleBox NearestCapsuleBox(const btTransform& capsule, int axis, float halfHeight, float radius,
                             const btTransform& box, const btVector3& core, float margin);

}  // namespace engine::detail
