#pragma once
// Exact ray and swept-sphere tests against one box, sphere or capsule, used by the world's queries in
// place of Bullet's general convex casts. Every test takes a unit `direction` and accepts a hit at
// 0 <= distance <= maxDistance; a sphere cast's point is where the sphere touches the shape, and its
// distance is how far the sphere's centre travelled. A cast radius of 0 is the plain ray. A ray whose origin
// is inside the shape, or a sphere that overlaps the shape where it starts, finds nothing.

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine::detail {

struct ShapeHit {
    float distance = 0.0f;  // along the direction (m)
    btVector3 point;        // on the shape's surface (m)
    btVector3 normal;       // out of the shape, unit length
};

bool RaySphere(const btVector3& origin, const btVector3& direction, float maxDistance,
               const btVector3& center, float radius, ShapeHit& hit);
// The capsule around the segment from `a` to `b`.
bool RayCapsule(const btVector3& origin, const btVector3& direction, float maxDistance, const btVector3& a,
                const btVector3& b, float radius, ShapeHit& hit);
// The box of `halfExtents` placed by `box` (rotation and centre, no scale).
bool RayBox(const btVector3& origin, const btVector3& direction, float maxDistance, const btTransform& box,
            const btVector3& halfExtents, ShapeHit& hit);

bool SphereCastSphere(const btVector3& origin, float castRadius, const btVector3& direction,
                      float maxDistance, const btVector3& center, float radius, ShapeHit& hit);
bool SphereCastCapsule(const btVector3& origin, float castRadius, const btVector3& direction,
                       float maxDistance, const btVector3& a, const btVector3& b, float radius,
                       ShapeHit& hit);
bool SphereCastBox(const btVector3& origin, float castRadius, const btVector3& direction, float maxDistance,
                   const btTransform& box, const btVector3& halfExtents, ShapeHit& hit);

}  // namespace engine::detail
