#pragma once
// Which Bullet objects may form pairs: filter groups and masks by kind, and Bullet's pair test built on
// them. Internal to engine/physics.

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstdint>

#include "engine/physics/detail/physics_record.h"

namespace engine::detail {

int32_t Group(ProxyKind kind);
// Bodies meet everything, static colliders and static triggers meet only what moves, kinematic bodies
// meet dynamic bodies and triggers. Two static things never pair.
int32_t Mask(ProxyKind kind);

inline Proxy* ProxyOf(const btCollisionObject* object) {
    return object != nullptr ? static_cast<Proxy*>(object->getUserPointer()) : nullptr;
}
// The kind of a Bullet object of ours, kept in its user index so the step's scans need not look further.
inline ProxyKind KindOf(const btCollisionObject& object) {
    return static_cast<ProxyKind>(object.getUserIndex());
}

// Bullet's pair test by groups, and never two parts of the same scene object (a body and its triggers).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

}  // namespace engine::detail
