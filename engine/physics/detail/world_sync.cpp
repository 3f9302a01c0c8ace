// Bringing Bullet in line with the scene: records whose transform moved are placed again (a teleport),
// and colliders or bodies whose fields changed are rebuilt or reconfigured.

#include "engine/core/transform.h"
#include "engine/physics/detail/bullet_glm.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/detail/world_pose.h"

namespace engine {

using detail::Pose;
using detail::ProxyKind;
using detail::ShapePart;
using detail::ToBullet;
using detail::ToGlm;

void PhysicsWorld::Impl::SyncAll(SyncScope scope) {
    ProcessDirty();
    const uint64_t latest = Transform::LatestVersion();
    if (scope == SyncScope::MovedTransforms && latest == seenVersion)
        return;
    for (auto& record : records)
        Sync(*record, scope);
    seenVersion = latest;
}

void PhysicsWorld::Impl::Sync(PhysicsRecord& record, SyncScope scope) {
    const uint64_t version = record.transform->WorldVersion();
    const bool isMoved = version != record.syncedVersion;
    if (!isMoved && scope == SyncScope::MovedTransforms)
        return;
    // A scale change reshapes the colliders, so a moved record's shapes are checked in either scope.
    const Pose pose = isMoved ? detail::Compose(*record.transform).pose : record.pose;
    bool isStale = record.body != nullptr &&
                   (record.bodyProxy == nullptr ||
                    (record.bodyProxy->kind == ProxyKind::KinematicSolid) != record.body->isKinematic);
    for (auto& proxy : record.proxies) {
        for (const ShapePart& part : proxy->parts) {
            if (part.collider->isTrigger != part.isTrigger ||
                !(part.collider->Geometry(pose.scale) == part.geometry))
                isStale = true;
        }
    }
    if (isStale) {
        record.isDirty = false;
        Build(record);
        return;
    }
    if (record.bodyProxy != nullptr) {
        const RigidBody& body = *record.body;
        if (body.mass != record.appliedMass || body.constraints != record.appliedConstraints) {
            ApplyBodySettings(record);
        } else if (body.useGravity != record.appliedGravity || gravity != record.appliedGravityVector) {
            ApplyGravity(record);
        }
    }
    record.syncedVersion = version;
    if (isMoved && !(pose.position == record.pose.position && pose.rotation == record.pose.rotation))
        Teleport(record, pose);
}

void PhysicsWorld::Impl::Teleport(PhysicsRecord& record, const Pose& pose) {
    record.pose = pose;
    for (auto& proxy : record.proxies) {
        const btTransform placed = detail::ProxyTransform(pose, proxy->offset);
        proxy->object->setWorldTransform(placed);
        proxy->object->setInterpolationWorldTransform(placed);
        if (proxy->IsBody()) {
            auto& body = static_cast<btRigidBody&>(*proxy->object);
            body.setInterpolationLinearVelocity(body.getLinearVelocity());
            body.setInterpolationAngularVelocity(body.getAngularVelocity());
            body.activate();
            world.updateSingleAabb(proxy->object.get());
            continue;
        }
        const btBroadphaseProxy* handle = proxy->object->getBroadphaseHandle();
        btVector3 low = handle->m_aabbMin;
        btVector3 high = handle->m_aabbMax;
        world.updateSingleAabb(proxy->object.get());
        // Bodies resting on or against it would sleep on in the air: wake those near where it was and is.
        low.setMin(handle->m_aabbMin);
        high.setMax(handle->m_aabbMax);
        WakeBodiesIn(low, high);
    }
}

void PhysicsWorld::Impl::WakeBodiesIn(const btVector3& low, const btVector3& high) {
    struct Waker final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (auto* body = btRigidBody::upcast(object);
                body != nullptr && !body->isStaticOrKinematicObject())
                body->activate();
            return true;
        }
    } waker;
    broadphase.aabbTest(low, high, waker);
}

void PhysicsWorld::Impl::FollowBody(PhysicsRecord& record) {
    if (!record.hasBodyTriggers)
        return;
    const btTransform& body = record.bodyProxy->object->getWorldTransform();
    const glm::quat rotation = ToGlm(body.getRotation());
    const Pose pose{ToGlm(body.getOrigin()) - rotation * record.bodyProxy->offset, rotation,
                    record.pose.scale};
    for (auto& proxy : record.proxies) {
        if (proxy->kind != ProxyKind::BodyTrigger)
            continue;
        proxy->object->setWorldTransform(detail::ProxyTransform(pose, proxy->offset));
    }
}

void PhysicsWorld::Impl::FollowBodies() {
    for (PhysicsRecord* record : bodies)
        FollowBody(*record);
}

}  // namespace engine
