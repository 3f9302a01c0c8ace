// Building the Bullet objects of a record: one body of its solid colliders (compound where there are
// several) or one static object per collider, and one object per trigger.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/detail/bullet_glm.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/detail/world_pose.h"

namespace engine {

using detail::Pose;
using detail::Proxy;
using detail::ProxyKind;
using detail::ShapePart;
using detail::ToBullet;
using detail::ToGlm;

namespace {

// Serves as the weight of a solid when BuildBody looks for the middle of several. A capsule is a
// whole sphere plus a cylinder of length 2 * halfHeight: with radius 0.5 and halfHeight 0.5 that
// is about 0.524 + 0.785 = 1.309.
float Volume(const ColliderGeometry& geometry) {
    constexpr float kPi = 3.14159265f;
    const float r = geometry.radius;
    switch (geometry.shape) {
        case ColliderShape::Box:
            return 8.0f * geometry.halfExtents.x * geometry.halfExtents.y * geometry.halfExtents.z;
        case ColliderShape::Sphere:
            return 4.0f / 3.0f * kPi * r * r * r;
        case ColliderShape::Capsule:
            return 4.0f / 3.0f * kPi * r * r * r + kPi * r * r * 2.0f * geometry.halfHeight;
    }
    return 0.0f;
}

// Turns three freeze flags into the per-axis multipliers Bullet applies to a body's motion: 0 for
// a frozen axis, 1 for a free one. Freezing only y gives (1, 0, 1).
btVector3 Factors(RigidBodyConstraints constraints, RigidBodyConstraints x, RigidBodyConstraints y,
                  RigidBodyConstraints z) {
    return {HasConstraint(constraints, x) ? 0.0f : 1.0f, HasConstraint(constraints, y) ? 0.0f : 1.0f,
            HasConstraint(constraints, z) ? 0.0f : 1.0f};
}

}  // namespace

ShapePart PhysicsWorld::Impl::MakePart(Collider* collider, const glm::vec3& scale) {
    ShapePart part;
    part.collider = collider;
    part.geometry = collider->Geometry(scale);
    part.isTrigger = collider->isTrigger;
    part.halfExtents = ToBullet(part.geometry.halfExtents);
    // Bullet keeps only a raw pointer to the shape, so the part has to be stored in a proxy for as
    // long as the Bullet object uses it.
    part.shape = shapes.Get(part.geometry);
    return part;
}

// Undoes Build and leaves the record ready for another one. On a record that holds nothing the
// loop does not run and the guarded steps are passed over, which is why Build can call it
// unconditionally.
void PhysicsWorld::Impl::TearDown(PhysicsRecord& record) {
    for (auto& proxy : record.proxies) {
        if (auto* body = btRigidBody::upcast(proxy->bullet.get()); body != nullptr && proxy->IsBody()) {
            if (record.body != nullptr) {
                // The velocity is saved on the component because the Bullet body is about to go;
                // BuildBody puts it back, so a rebuild in mid-flight does not stop the object.
                record.body->storedVelocity = ToGlm(body->getLinearVelocity());
                record.body->storedAngularVelocity = ToGlm(body->getAngularVelocity());
            }
            world.removeRigidBody(body);
        } else {
            world.removeCollisionObject(proxy->bullet.get());
        }
        if (proxy->IsTrigger())
            --triggerCount;
    }
    // The proxies own the Bullet objects and the shapes, so they may be destroyed only after the
    // loop has taken each object out of the world.
    record.proxies.clear();
    record.watch = {};
    record.moreWatches.clear();
    record.bodyProxy = nullptr;
    record.bullet = nullptr;
    // The component's pointer would otherwise dangle, as the body it points to has just been
    // destroyed.
    if (record.body != nullptr)
        record.body->live = nullptr;
    record.hasWrittenBasis = false;
    // The count drops only for a record that had raised it, thanks to the short circuit, and the
    // last such record takes the pair filter away.
    if (record.hasBodyTriggers && --bodyTriggerCount == 0)
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(nullptr);
    record.hasBodyTriggers = false;
    if (record.bodyIndex >= 0) {
        // Order in the list does not matter: each body's pass is its own.
        const auto index = static_cast<size_t>(record.bodyIndex);
        // The last body fills the gap: removing A from [A, B, C] leaves [C, B], with C's index now
        // 0. When the record is itself the last, it is copied onto itself, so its own index may be
        // cleared only after these lines.
        bodies[index] = bodies.back();
        bodies[index]->bodyIndex = record.bodyIndex;
        bodies.pop_back();
        record.bodyIndex = -1;
    }
}

// Makes all of the record's Bullet objects anew from its colliders and current transform. The
// solids come first, as one body or as separate static objects, and then the triggers, one object
// each.
void PhysicsWorld::Impl::Build(PhysicsRecord& record) {
    TearDown(record);
    const Pose pose = detail::Compose(*record.transform).pose;
    record.pose = pose;
    record.syncedVersion = record.transform->WorldVersion();
    std::vector<Collider*> solids;
    std::vector<Collider*> triggers;
    for (Collider* collider : record.colliders) {
        (collider->isTrigger ? triggers : solids).push_back(collider);
        // Keeps the geometry and trigger flag this build was made from. The first collider's watch
        // goes in the record itself and the others in moreWatches, so a null collider in
        // record.watch means that none has been noted yet.
        const detail::ShapeWatch watch{collider, collider->Geometry(pose.scale), collider->isTrigger};
        if (record.watch.collider == nullptr) {
            record.watch = watch;
        } else {
            record.moreWatches.push_back(watch);
        }
    }
    // Only a body's own triggers need the pair filter; without any, Bullet's group test does it alone.
    record.hasBodyTriggers = record.body != nullptr && !triggers.empty();
    // The increment comes after the comparison, so only the step from 0 to 1 installs the filter;
    // TearDown removes it on the step back to 0.
    if (record.hasBodyTriggers && bodyTriggerCount++ == 0)
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);

    if (record.body != nullptr) {
        BuildBody(record, pose, solids);
    } else {
        for (Collider* collider : solids)
            AddSingle(record, pose, MakePart(collider, pose.scale), ProxyKind::StaticSolid);
        WarnIfUnderABody(record);
    }
    for (Collider* collider : triggers) {
        AddSingle(record, pose, MakePart(collider, pose.scale),
                  record.body != nullptr ? ProxyKind::BodyTrigger : ProxyKind::StaticTrigger);
    }
    // Runs last, when the body and its triggers are all in the record.
    if (record.bodyProxy != nullptr)
        FollowBody(record);
}

// Makes the single Bullet body for a record with a RigidBody. The order matters: the proxy and
// offset go into the record before the settings are applied, velocities are restored after the
// axis factors are known, and the record owns the proxy before the world receives the body.
void PhysicsWorld::Impl::BuildBody(PhysicsRecord& record, const Pose& pose,
                                   const std::vector<Collider*>& solids) {
    auto proxy = std::make_unique<Proxy>();
    proxy->record = &record;
    proxy->object = record.object;
    proxy->kind = record.body->isKinematic ? ProxyKind::KinematicSolid : ProxyKind::DynamicSolid;
    // A body without solids still needs a shape to exist in Bullet; it keeps this one and gets a
    // mask of 0 below, so it moves but collides with nothing.
    btCollisionShape* shape = &placeholder;
    if (solids.size() == 1) {
        proxy->parts.push_back(MakePart(solids[0], pose.scale));
        // A lone solid needs no compound: the body's frame is put at the collider's centre
        // instead.
        proxy->offset = proxy->parts[0].geometry.center;
        shape = proxy->parts[0].shape.get();
    } else if (solids.size() > 1) {
        // The body's frame sits at the solids' centre of volume, so it turns about its middle.
        glm::vec3 weighted{0.0f};
        float total = 0.0f;
        for (Collider* collider : solids) {
            proxy->parts.push_back(MakePart(collider, pose.scale));
            // The floor keeps the total above zero when the solids are flat or empty, since the
            // offset is divided by it.
            const float volume = std::max(Volume(proxy->parts.back().geometry), 1e-9f);
            weighted += proxy->parts.back().geometry.center * volume;
            total += volume;
        }
        // With volumes 1 and 3 centred at x = 0 and x = 4, the offset is (0 + 12) / 4 = 3, and the
        // children then sit at -3 and +1 from the body's frame.
        proxy->offset = weighted / total;
        proxy->compound = std::make_unique<btCompoundShape>(false, static_cast<int>(solids.size()));
        for (ShapePart& part : proxy->parts) {
            part.offset = ToBullet(part.geometry.center - proxy->offset);
            btTransform local;
            local.setIdentity();
            local.setOrigin(part.offset);
            proxy->compound->addChildShape(local, part.shape.get());
        }
        shape = proxy->compound.get();
    }
    // The mass of 1 and the unit inertia only get the body constructed; ApplyBodySettings replaces
    // both. There is no motion state, so the pose is set directly on the body.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, btVector3(1, 1, 1));
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    // Bullet's defaults put a slow body to sleep far too early (0.8 m/s); keep it moving until it has all
    // but stopped, so knock-backs run their course.
    info.m_linearSleepingThreshold = 0.02f;
    info.m_angularSleepingThreshold = 0.02f;
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(proxy.get());
    body->setUserIndex(static_cast<int>(proxy->kind));
    body->setUserIndex3(-1);  // not moving
    const btTransform placed = detail::ProxyTransform(pose, proxy->offset);
    body->setWorldTransform(placed);
    // Set along with the world transform so that interpolation does not start from the identity
    // pose.
    body->setInterpolationWorldTransform(placed);
    btRigidBody& raw = *body;
    proxy->bullet = std::move(body);
    record.bodyProxy = proxy.get();
    record.bullet = &raw;
    record.isBuiltKinematic = proxy->kind == ProxyKind::KinematicSolid;
    record.bodyOffset = ToBullet(proxy->offset);
    ApplyBodySettings(record);
    if (!raw.isKinematicObject()) {
        // Multiplying by the factor drops any stored speed along an axis that is now frozen.
        raw.setLinearVelocity(ToBullet(record.body->storedVelocity) * raw.getLinearFactor());
        raw.setAngularVelocity(ToBullet(record.body->storedAngularVelocity) * raw.getAngularFactor());
    }
    // Read before the proxy is moved into the record, after which the local pointer is null.
    const ProxyKind kind = proxy->kind;
    const int32_t mask = proxy->parts.empty() ? 0 : detail::Mask(kind);
    record.proxies.push_back(std::move(proxy));
    world.addRigidBody(&raw, detail::Group(kind), mask);
    // addRigidBody hands out the world's gravity; this body keeps its own.
    ApplyGravity(record);
    // The index is the body's place in the list, which lets TearDown remove it without a search.
    record.bodyIndex = static_cast<int32_t>(bodies.size());
    bodies.push_back(&record);
    record.body->live = &raw;
    NoteBodyPose(record);
}

// A body takes only its own object's colliders; one on a child of a body stays behind, static, which is
// never what was meant.
void PhysicsWorld::Impl::WarnIfUnderABody(const PhysicsRecord& record) {
    const RigidBody* body = nullptr;
    // Starts at the parent, because Build comes here only for a record without a body of its own.
    // The nearest active body wins; a disabled one is passed over and the climb goes on.
    for (const Transform* above = record.transform->Parent(); above != nullptr && body == nullptr;
         above = above->Parent()) {
        const RigidBody* found = above->GetGameObject().GetComponent<RigidBody>();
        if (found != nullptr && found->IsActiveAndEnabled())
            body = found;
    }
    if (body == nullptr)
        return;
    for (Collider* collider : record.colliders) {
        if (collider->didWarnUnderBody)
            continue;
        // Marked on the collider, not the record, so rebuilding does not repeat the message.
        collider->didWarnUnderBody = true;
        Log::Error(std::string(collider->TypeName()) + " on '" + record.object->Path() +
                   "' is static: it is not on the object of the RigidBody of '" +
                   body->GetGameObject().Path() + "', and a body takes only its own object's colliders");
    }
}

// Makes one collision object for one collider, either a static solid or a trigger. It takes the
// part by value and moves it into the proxy, which keeps the shape alive for Bullet.
void PhysicsWorld::Impl::AddSingle(PhysicsRecord& record, const Pose& pose, ShapePart part, ProxyKind kind) {
    auto proxy = std::make_unique<Proxy>();
    proxy->record = &record;
    proxy->object = record.object;
    proxy->kind = kind;
    proxy->offset = part.geometry.center;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(part.shape.get());
    object->setUserPointer(proxy.get());
    object->setUserIndex(static_cast<int>(kind));
    int flags = object->getCollisionFlags();
    if (kind == ProxyKind::BodyTrigger) {
        // Kinematic rather than static because this trigger moves with its body. Without contact
        // response, overlaps are still detected but push nothing.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    } else if (kind == ProxyKind::StaticTrigger) {
        flags |= btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    object->setCollisionFlags(flags);
    const btTransform placed = detail::ProxyTransform(pose, proxy->offset);
    object->setWorldTransform(placed);
    object->setInterpolationWorldTransform(placed);
    // Static things sleep, so the step neither re-bounds them nor tests them against sleeping bodies; a
    // body's triggers stay awake and follow it.
    object->forceActivationState(kind == ProxyKind::BodyTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // Copied to the proxy for SkippingDispatcher to read, and done before the part is moved away.
    if (kind == ProxyKind::BodyTrigger)
        proxy->ignoredStaticLayers = part.collider->ignoredStaticLayers.Bits();
    proxy->parts.push_back(std::move(part));
    btCollisionObject& raw = *object;
    proxy->bullet = std::move(object);
    if (proxy->IsTrigger())
        ++triggerCount;
    record.proxies.push_back(std::move(proxy));
    world.addCollisionObject(&raw, detail::Group(kind), detail::Mask(kind));
}

void PhysicsWorld::Impl::ApplyBodySettings(PhysicsRecord& record) {
    RigidBody& body = *record.body;
    btRigidBody& raw = BulletBody(record);
    if (record.bodyProxy->kind == ProxyKind::KinematicSolid) {
        // A mass of 0 marks the body static as well; it is kinematic only.
        raw.setMassProps(0.0f, btVector3(0, 0, 0));
        raw.setCollisionFlags((raw.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
        raw.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Bullet treats a mass of 0 as an immovable body, so a dynamic one is held at 0.0001 or
        // more.
        const float mass = std::max(body.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        raw.getCollisionShape()->calculateLocalInertia(mass, inertia);
        raw.setMassProps(mass, inertia);
    }
    raw.setLinearFactor(Factors(body.constraints, RigidBodyConstraints::FreezePositionX,
                                RigidBodyConstraints::FreezePositionY,
                                RigidBodyConstraints::FreezePositionZ));
    raw.setAngularFactor(Factors(body.constraints, RigidBodyConstraints::FreezeRotationX,
                                 RigidBodyConstraints::FreezeRotationY,
                                 RigidBodyConstraints::FreezeRotationZ));
    // Removes motion along axes frozen while the body was moving: (3, 2, 0) with y frozen becomes
    // (3, 0, 0).
    raw.setLinearVelocity(raw.getLinearVelocity() * raw.getLinearFactor());
    raw.setAngularVelocity(raw.getAngularVelocity() * raw.getAngularFactor());
    // The world-space inertia is derived from the local inertia and the body's rotation, so it has
    // to be refreshed after the mass is set.
    raw.updateInertiaTensor();
    // Notes the component's value and not the floored one, so the two compare equal even for a
    // mass below the floor.
    record.appliedMass = body.mass;
    record.appliedConstraints = body.constraints;
    ApplyGravity(record);
    ApplyDrag(record);
}

void PhysicsWorld::Impl::NoteBodyPose(PhysicsRecord& record) {
    const btTransform& placed = record.bullet->getWorldTransform();
    // Undoes the offset between the body's frame and the object's origin, turned by the body's
    // rotation. With offset (0, 1, 0) and a quarter turn about z, the turned offset is (-1, 0, 0),
    // so a body at (5, 0, 0) puts the object at (6, 0, 0).
    record.body->livePosition = ToGlm(placed.getOrigin() - placed.getBasis() * record.bodyOffset);
    record.body->liveRotation = ToGlm(placed.getRotation());
}

// Our drag divides the velocity by (1 + drag * step) each step; Bullet's damping d multiplies it by
// (1 - d) to the power of the step, applied at the same point of its step (before gravity and contacts),
// so d = 1 - (1 + drag * step) ^ (-1 / step) is the same drag, with no pass of our own over the bodies.
void PhysicsWorld::Impl::ApplyDrag(PhysicsRecord& record) {
    const auto damping = [&](float drag) {
        // With drag 1 and a step of 0.02, d = 1 - 1.02 ^ -50, about 0.63, and 0.37 ^ 0.02 is about
        // 0.98, which is 1 / 1.02. The value fits only the dampingStep it was worked out for. Zero
        // or negative drag gives no damping.
        return drag > 0.0f ? 1.0f - std::pow(1.0f + drag * dampingStep, -1.0f / dampingStep) : 0.0f;
    };
    record.bullet->setDamping(damping(record.body->drag), damping(record.body->angularDrag));
    record.appliedDrag = record.body->drag;
    record.appliedAngularDrag = record.body->angularDrag;
}

void PhysicsWorld::Impl::ApplyGravity(PhysicsRecord& record) {
    btRigidBody& raw = BulletBody(record);
    // With this flag Bullet leaves the body out when it hands the world's gravity to bodies, so
    // the value set next stays in force.
    raw.setFlags(raw.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet takes an acceleration here and scales it by the body's mass, so heavy and light
    // bodies fall alike.
    raw.setGravity(record.body->useGravity ? ToBullet(gravity) : btVector3(0, 0, 0));
    record.appliedGravity = record.body->useGravity;
    record.appliedGravityVector = gravity;
}

}  // namespace engine
