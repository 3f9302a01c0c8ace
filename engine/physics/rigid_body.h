#pragma once
// A physics body: makes its object's colliders one moving rigid body in the PhysicsWorld. The authored
// fields below may be changed at any time; the world applies them at its next step. Disabling or
// destroying the body leaves the object's colliders static where it was. Velocities, forces
// and moves act on the live body; on a body that is not in a world (inactive object, no PhysicsWorld)
// forces are dropped and moves set the transform directly.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;
struct PhysicsRecord;

// Axes the solver may not move or turn the body along (world axes). Moves and rotations requested
// through MovePosition / MoveRotation are not restricted by them.
enum class RigidBodyConstraints : int32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
    return static_cast<RigidBodyConstraints>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr RigidBodyConstraints operator&(RigidBodyConstraints a, RigidBodyConstraints b) {
    return static_cast<RigidBodyConstraints>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr bool HasConstraint(RigidBodyConstraints set, RigidBodyConstraints flag) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}

// How AddForce and AddTorque apply their vector.
enum class ForceMode : int32_t {
    Force = 0,           // newtons, spread over the coming step; mass matters
    Impulse = 1,         // newton-seconds, now; mass matters
    VelocityChange = 2,  // metres per second, now; mass ignored
    Acceleration = 5,    // metres per second squared, over the coming step; mass ignored
};

class RigidBody : public Component {
    ENGINE_COMPONENT("RigidBody")
public:
    // (kg); at least 1e-4 is used.
    float mass = 1.0f;
    // Linear drag (1/s): each step the velocity is divided by (1 + drag * step).
    float drag = 0.0f;
    // Angular drag (1/s), applied the same way to the angular velocity.
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Moved only by MovePosition / MoveRotation and its transform; pushes dynamic bodies, is never pushed.
    bool isKinematic = false;
    RigidBodyConstraints constraints = RigidBodyConstraints::None;

    ~RigidBody() override;

    // World-space linear velocity (m/s). Setting it on a kinematic body does nothing.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // World-space angular velocity (rad/s).
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& angularVelocity);

    // The body's pose as the physics world last placed it (the object's world pose).
    glm::vec3 Position() const { return live != nullptr ? livePosition : PositionThroughWorld(); }
    glm::quat Rotation() const { return live != nullptr ? liveRotation : RotationThroughWorld(); }
    // Puts the body (and its object) there at once, keeping its velocities: a teleport, not a move.
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);

    // Requests the object's world position / rotation for the coming step; the last request of a step
    // wins. A dynamic body is carried there before the step, keeping its velocity; the part of the move
    // that would go into a static or kinematic collider it already touches is cut off, so a racer
    // running into a wall stops at it and slides along it. (A move of more than the contact margin,
    // about 2 cm, from a wall it does not touch yet may overlap it for a step; the solver pushes it out.)
    // Other dynamic bodies in the way are pushed by the solver. A kinematic body goes there, whatever is
    // in the way, with the velocity that takes, and pushes what it meets.
    void MovePosition(const glm::vec3& position) {
        if (world == nullptr) {
            MoveTransformTo(position);
            return;
        }
        pendingPosition = position;
        hasPendingPosition = true;
    }
    void MoveRotation(const glm::quat& rotation);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: turns the body as well as pushing it.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);

    // A body at rest for a while sleeps until something moves it.
    bool IsSleeping() const;
    void WakeUp();

    void Reflect(FieldVisitor& visitor) override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldAccess;

    // The slower ways of the operations above: through the world (which builds the body first when due),
    // or, outside a world, the transform.
    glm::vec3 PositionThroughWorld() const;
    glm::quat RotationThroughWorld() const;
    void MoveTransformTo(const glm::vec3& position);

    // Read and written every step; kept together, next to the fields above.
    // The Bullet body, while the world has it built and up to date, and the object's pose as the world last
    // placed the body (built, teleported, stepped): the pose reads every racer makes every step come
    // straight from here.
    btRigidBody* live = nullptr;
    glm::vec3 livePosition{0.0f};
    glm::quat liveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Requests for the coming step.
    glm::vec3 pendingPosition{0.0f};
    glm::quat pendingRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasPendingPosition = false;
    bool hasPendingRotation = false;
    PhysicsWorld* world = nullptr;  // set while the world holds this body
    PhysicsRecord* record = nullptr;
    // Kept while the body is out of a world, and handed back when it joins again.
    glm::vec3 storedVelocity{0.0f};
    glm::vec3 storedAngularVelocity{0.0f};
    bool didWarnNoWorld = false;
};

}  // namespace engine
