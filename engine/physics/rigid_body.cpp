/*
 * Passes a component's reads and writes on to its Bullet body when there is one, and otherwise
 * falls back on stored velocities or the object's transform. Most calls first ask
 * PhysicsWorldAccess for that body, which may go through the world. OnActivated joins the world;
 * OnDeactivated and the destructor leave it. Calls that change a dynamic body's motion end by
 * activating it, because Bullet does not integrate a sleeping body.
 */
#include "engine/physics/rigid_body.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/detail/bullet_glm.h"
#include "engine/physics/physics_world.h"

namespace engine {

using detail::ToBullet;
using detail::ToGlm;

// The Bullet body behind a RigidBody, for its own operations.
struct PhysicsWorldAccess {
    // The cached pointer is the quick path; failing that, the world is asked. The cast is needed
    // because LiveBody takes a mutable body while const getters call this. The result can be null,
    // so callers check it.
    static btRigidBody* Live(const RigidBody& body) {
        if (body.live != nullptr)
            return body.live;
        return body.world != nullptr ? body.world->LiveBody(const_cast<RigidBody&>(body)) : nullptr;
    }
};

RigidBody::~RigidBody() {
    // Still set if the body is destroyed while in a world, which must not go on holding it.
    if (world != nullptr)
        world->Remove(*this);
}

glm::vec3 RigidBody::Velocity() const {
    if (const btRigidBody* live = PhysicsWorldAccess::Live(*this))
        return ToGlm(live->getLinearVelocity());
    return storedVelocity;
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
    btRigidBody* live = PhysicsWorldAccess::Live(*this);
    if (live == nullptr) {
        // Kept for Velocity() to return until a Bullet body takes over.
        storedVelocity = velocity;
        return;
    }
    if (live->isKinematicObject())
        return;
    // Bullet's setter does not apply the linear factor, so it is multiplied in here to keep frozen
    // axes still: with a factor of (1, 0, 1), a velocity of (3, 4, 0) becomes (3, 0, 0).
    live->setLinearVelocity(ToBullet(velocity) * live->getLinearFactor());
    live->activate();
}

glm::vec3 RigidBody::AngularVelocity() const {
    if (const btRigidBody* live = PhysicsWorldAccess::Live(*this))
        return ToGlm(live->getAngularVelocity());
    return storedAngularVelocity;
}

void RigidBody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    btRigidBody* live = PhysicsWorldAccess::Live(*this);
    if (live == nullptr) {
        storedAngularVelocity = angularVelocity;
        return;
    }
    if (live->isKinematicObject())
        return;
    // The angular factor is applied by hand for the same reason as in SetVelocity.
    live->setAngularVelocity(ToBullet(angularVelocity) * live->getAngularFactor());
    live->activate();
}

glm::vec3 RigidBody::PositionThroughWorld() const {
    // Live must run before livePosition is read, since building the body is one of the moments
    // that sets the pose.
    return PhysicsWorldAccess::Live(*this) != nullptr ? livePosition : GetTransform().Position();
}

glm::quat RigidBody::RotationThroughWorld() const {
    return PhysicsWorldAccess::Live(*this) != nullptr ? liveRotation : GetTransform().Rotation();
}

void RigidBody::SetPosition(const glm::vec3& position) {
    GetTransform().SetPosition(position);
    // The transform is written first because SyncBody receives only the body, not the new
    // position.
    if (world != nullptr)
        world->SyncBody(*this);
}

void RigidBody::SetRotation(const glm::quat& rotation) {
    GetTransform().SetRotation(rotation);
    if (world != nullptr)
        world->SyncBody(*this);
}

void RigidBody::MoveTransformTo(const glm::vec3& position) {
    GetTransform().SetPosition(position);
}

void RigidBody::MoveRotation(const glm::quat& rotation) {
    if (world == nullptr) {
        GetTransform().SetRotation(rotation);
        return;
    }
    // Only noted here; a second call before the step overwrites the first, and the flag tells a
    // request from the identity default.
    pendingRotation = rotation;
    hasPendingRotation = true;
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    btRigidBody* live = PhysicsWorldAccess::Live(*this);
    // The kinematic check also protects the division below: such a body has an inverse mass of
    // zero.
    if (live == nullptr || live->isKinematicObject())
        return;
    const btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            live->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Dividing by the inverse mass multiplies by the mass, which Bullet divides out again:
            // 10 m/s² on a 2 kg body is 10 / 0.5 = 20 N.
            live->applyCentralForce(f / live->getInvMass());
            break;
        case ForceMode::Impulse:
            live->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Bullet applies the linear factor itself in the force and impulse calls, but not in
            // this setter.
            live->setLinearVelocity(live->getLinearVelocity() + f * live->getLinearFactor());
            break;
    }
    live->activate();
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    btRigidBody* live = PhysicsWorldAccess::Live(*this);
    if (live == nullptr || live->isKinematicObject())
        return;
    const btVector3 t = ToBullet(torque);
    switch (mode) {
        case ForceMode::Force:
            live->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // The inertia is left out, as the mass is for a linear acceleration: over the coming step.
            live->setAngularVelocity(live->getAngularVelocity() +
                                     t * Time::kFixedDeltaTime * live->getAngularFactor());
            break;
        case ForceMode::Impulse:
            live->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Added whole and at once, unlike Acceleration, which is scaled by the fixed step.
            live->setAngularVelocity(live->getAngularVelocity() + t * live->getAngularFactor());
            break;
    }
    live->activate();
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    btRigidBody* live = PhysicsWorldAccess::Live(*this);
    if (live == nullptr || live->isKinematicObject())
        return;
    // Bullet wants the lever arm from the centre of mass in world axes, not the world point
    // itself.
    const btVector3 relative = ToBullet(position) - live->getCenterOfMassPosition();
    const btVector3 f = ToBullet(force);
    const btScalar mass = 1.0f / live->getInvMass();
    switch (mode) {
        case ForceMode::Force:
            live->applyForce(f, relative);
            break;
        case ForceMode::Acceleration:
            live->applyForce(f * mass, relative);
            break;
        case ForceMode::Impulse:
            live->applyImpulse(f, relative);
            break;
        case ForceMode::VelocityChange:
            // The mass cancels for the linear part only; the turn still depends on the body's
            // inertia.
            live->applyImpulse(f * mass, relative);
            break;
    }
    live->activate();
}

bool RigidBody::IsSleeping() const {
    const btRigidBody* live = PhysicsWorldAccess::Live(*this);
    // Without a Bullet body the answer is false, not asleep.
    return live != nullptr && live->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
    // The forced form is used because a plain activate() skips kinematic bodies.
    if (btRigidBody* live = PhysicsWorldAccess::Live(*this))
        live->activate(true);
}

// Covers the authored settings alone; velocities, pending moves and the live pose are runtime
// state and stay out.
void RigidBody::Reflect(FieldVisitor& visitor) {
    visitor.Field("mass", mass);
    visitor.Field("drag", drag);
    visitor.Field("angularDrag", angularDrag);
    visitor.Field("useGravity", useGravity);
    visitor.Field("isKinematic", isKinematic);
    visitor.Field("constraints", constraints);
}

void RigidBody::OnActivated() {
    PhysicsWorld* found = GetRuntime().GetSystem<PhysicsWorld>();
    if (found == nullptr) {
        if (!didWarnNoWorld) {
            Log::Error("RigidBody on '" + GetGameObject().Name() +
                       "' has no PhysicsWorld to join; add one to the runtime");
        }
        // Limits the error to one per body, though each later activation looks for a world again.
        didWarnNoWorld = true;
        return;
    }
    found->Add(*this);
}

void RigidBody::OnDeactivated() {
    if (world != nullptr)
        world->Remove(*this);
}

}  // namespace engine
