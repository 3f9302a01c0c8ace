// Bringing Bullet in line with the scene: records whose transform moved are placed again (a teleport),
// and colliders or bodies whose fields changed are rebuilt or reconfigured.

#include <algorithm>
#include <cstring>

#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/detail/bullet_glm.h"
#include "engine/physics/detail/prefetch.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/detail/world_pose.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

using detail::Pose;
using detail::ProxyKind;
using detail::ToBullet;
using detail::ToGlm;

namespace {

// As far into a collider as the shape fields of the largest kind go.
constexpr size_t kColliderBytes =
    std::max({sizeof(BoxCollider), sizeof(SphereCollider), sizeof(CapsuleCollider)});

}  // namespace

void PhysicsWorld::Impl::SyncAll(SyncScope scope) {
    ProcessDirty();
    const uint64_t latest = Transform::LatestVersion();
    if (scope == SyncScope::MovedTransforms && latest == seenVersion)
        return;
    // Two rounds of asking ahead: the record, then what it points to.
    constexpr size_t kAhead = detail::kPrefetchAhead / 2;
    const size_t count = records.size();
    const bool isEverything = scope == SyncScope::Everything;
    for (size_t i = 0; i < count; ++i) {
        if (i + 3 * kAhead < count)
            detail::PrefetchLines(records[i + 3 * kAhead].get(), PhysicsRecord::kHotBytes);
        if (i + 2 * kAhead < count) {
            const PhysicsRecord& ahead = *records[i + 2 * kAhead];
            detail::PrefetchTwoLines(ahead.transform);
            if (isEverything) {
                // A component's own fields lie past its base's, a line or two in.
                if (ahead.body != nullptr)
                    detail::PrefetchTwoLines(&ahead.body->mass);
                detail::PrefetchLines(ahead.watch.collider, kColliderBytes);
            }
        }
        Sync(*records[i], scope);
    }
    seenVersion = latest;
}

void PhysicsWorld::Impl::Sync(PhysicsRecord& record, SyncScope scope) {
    const uint64_t version = record.transform->WorldVersion();
    const bool isMoved = version != record.syncedVersion;
    if (!isMoved && scope == SyncScope::MovedTransforms)
        return;
    // A scale change reshapes the colliders, so a moved record's shapes are checked in either scope.
    const Pose composed = isMoved ? detail::Compose(*record.transform).pose : Pose{};
    const glm::vec3& scale = isMoved ? composed.scale : record.pose.scale;
    bool isStale = record.body != nullptr &&
                   (record.bullet == nullptr || record.isBuiltKinematic != record.body->isKinematic);
    const auto isChanged = [&](const detail::ShapeWatch& watch) {
        return watch.collider->isTrigger != watch.isTrigger ||
               !(watch.collider->Geometry(scale) == watch.geometry);
    };
    if (record.watch.collider != nullptr && isChanged(record.watch))
        isStale = true;
    for (const detail::ShapeWatch& watch : record.moreWatches)
        isStale = isStale || isChanged(watch);
    if (isStale) {
        record.isDirty = false;
        Build(record);
        return;
    }
    if (record.bullet != nullptr) {
        const RigidBody& body = *record.body;
        if (body.mass != record.appliedMass || body.constraints != record.appliedConstraints) {
            ApplyBodySettings(record);
        } else {
            if (body.useGravity != record.appliedGravity || gravity != record.appliedGravityVector)
                ApplyGravity(record);
            if (body.drag != record.appliedDrag || body.angularDrag != record.appliedAngularDrag)
                ApplyDrag(record);
        }
    }
    record.syncedVersion = version;
    if (isMoved && !(composed.position == record.pose.position && composed.rotation == record.pose.rotation))
        Teleport(record, composed);
}

void PhysicsWorld::Impl::Teleport(PhysicsRecord& record, const Pose& pose) {
    record.pose = pose;
    for (auto& proxy : record.proxies) {
        const btTransform placed = detail::ProxyTransform(pose, proxy->offset);
        proxy->bullet->setWorldTransform(placed);
        proxy->bullet->setInterpolationWorldTransform(placed);
        if (proxy->IsBody()) {
            auto& body = static_cast<btRigidBody&>(*proxy->bullet);
            body.setInterpolationLinearVelocity(body.getLinearVelocity());
            body.setInterpolationAngularVelocity(body.getAngularVelocity());
            body.activate();
            NoteBodyPose(record);
            world.updateSingleAabb(proxy->bullet.get());
            continue;
        }
        const btBroadphaseProxy* handle = proxy->bullet->getBroadphaseHandle();
        btVector3 low = handle->m_aabbMin;
        btVector3 high = handle->m_aabbMax;
        world.updateSingleAabb(proxy->bullet.get());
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
    const btTransform& body = record.bodyProxy->bullet->getWorldTransform();
    // Compared bit for bit: a basis equal by value but for the sign of a zero may give another rotation.
    if (!record.hasFollowedBasis ||
        std::memcmp(&body.getBasis(), &record.followedBasis, sizeof(btMatrix3x3)) != 0) {
        record.followedBasis = body.getBasis();
        record.followedRotation = ToGlm(body.getRotation());
        record.hasFollowedBasis = true;
    }
    const glm::quat& rotation = record.followedRotation;
    const Pose pose{ToGlm(body.getOrigin()) - rotation * record.bodyProxy->offset, rotation,
                    record.pose.scale};
    for (auto& proxy : record.proxies) {
        if (proxy->kind != ProxyKind::BodyTrigger)
            continue;
        proxy->bullet->setWorldTransform(detail::ProxyTransform(pose, proxy->offset));
    }
}

void PhysicsWorld::Impl::FollowBodies() {
    if (bodyTriggerCount == 0)
        return;
    for (PhysicsRecord* record : bodies)
        FollowBody(*record);
}

}  // namespace engine
