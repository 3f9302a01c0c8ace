// Around Bullet's step: linear and angular drag before it, and the bodies' poses back to their
// transforms after it.

#include "engine/core/transform.h"
#include "engine/physics/detail/bullet_glm.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/detail/world_pose.h"

namespace engine {

using detail::ProxyKind;
using detail::ToBullet;
using detail::ToGlm;

namespace {

// Whether the broadphase box Bullet gave the body during the step still holds it where the step left
// it. Bullet boxes a body from where the step begins to where its velocity would carry it; a body the
// solver knocked further than that (by more than the box's margins) has left its box, and queries would
// miss the part outside.
bool IsStillInItsBox(const btRigidBody& body) {
    btVector3 low;
    btVector3 high;
    body.getCollisionShape()->getAabb(body.getWorldTransform(), low, high);
    const btDbvtVolume& box = static_cast<const btDbvtProxy*>(body.getBroadphaseHandle())->leaf->volume;
    const btVector3& boxLow = box.Mins();
    const btVector3& boxHigh = box.Maxs();
    return boxLow.x() <= low.x() && boxLow.y() <= low.y() && boxLow.z() <= low.z() &&
           high.x() <= boxHigh.x() && high.y() <= boxHigh.y() && high.z() <= boxHigh.z();
}

}  // namespace

void PhysicsWorld::Impl::ApplyDrag(float deltaTime) {
    for (PhysicsRecord* record : bodies) {
        if (record->bodyProxy->kind != ProxyKind::DynamicSolid)
            continue;
        const RigidBody& body = *record->body;
        if (body.drag <= 0.0f && body.angularDrag <= 0.0f)
            continue;
        btRigidBody& raw = BulletBody(*record);
        if (!raw.isActive())
            continue;
        if (body.drag > 0.0f)
            raw.setLinearVelocity(raw.getLinearVelocity() / (1.0f + body.drag * deltaTime));
        if (body.angularDrag > 0.0f)
            raw.setAngularVelocity(raw.getAngularVelocity() / (1.0f + body.angularDrag * deltaTime));
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (PhysicsRecord* record : bodies) {
        btRigidBody& raw = BulletBody(*record);
        if (!raw.isActive())
            continue;
        const btTransform& placed = raw.getWorldTransform();
        const glm::vec3 position =
            ToGlm(placed.getOrigin() - placed.getBasis() * ToBullet(record->bodyProxy->offset));
        // What the transform holds now, so the next sync sees no move of its own.
        record->pose = detail::WriteWorldPose(*record->transform, position, ToGlm(placed.getRotation()));
        record->syncedVersion = record->transform->WorldVersion();
        if (!raw.isKinematicObject() && !IsStillInItsBox(raw))
            world.updateSingleAabb(&raw);
    }
}

}  // namespace engine
