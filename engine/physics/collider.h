#pragma once
// Base of the box, sphere and capsule colliders. The solid colliders of an object with a RigidBody make
// that body's shape; colliders of an object without one are static and follow their transform (queries see
// a move at once, the simulation at its next step). A body takes only its own object's colliders, so a racer
// keeps its capsule and its trigger volume on its own object, not on a child. A trigger collides with
// nothing: it reports each new contact once, to both objects, through OnTriggerContact. Switching a collider
// off (SetEnabled(false), or deactivating its object) takes it out of the world and ends its contacts.

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/physics/layer_mask.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
struct PhysicsRecord;

enum class ColliderShape : int32_t { Box = 0, Sphere = 1, Capsule = 2 };

// A collider's shape in its object's space with the object's scale applied.
struct ColliderGeometry {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 center{0.0f};       // (m, object axes)
    glm::vec3 halfExtents{0.5f};  // box (m)
    float radius = 0.5f;          // sphere and capsule (m)
    float halfHeight = 0.0f;      // capsule: from its centre to either cap's centre (m)
    int32_t axis = 1;             // capsule: 0 x, 1 y, 2 z
    bool operator==(const ColliderGeometry&) const = default;
};

class Collider : public Component {
public:
    ENGINE_COMPONENT_BASE("Collider")

public:
    bool isTrigger = false;
    // A trigger on a body finds no contact with static solids on these layers, and the world spends no
    // contact test on them: a racer's trigger skips the ground it always stands in, whose contacts
    // nothing reads. Static solids on other layers (a crate before it is pushed), triggers and bodies
    // still meet it. Read when the collider joins the world; empty by default.
    LayerMask ignoredStaticLayers;

    ~Collider() override;

    // The active body this collider moves with, or null when it is static.
    RigidBody* AttachedBody() const;
    // Shape in object space for an object of world scale `lossyScale` (Unity's rules: a box scales per
    // axis, a sphere by the largest axis, a capsule's radius by the larger cross axis).
    virtual ColliderGeometry Geometry(const glm::vec3& lossyScale) const = 0;

    void Reflect(FieldVisitor& visitor) override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world = nullptr;  // set while the world holds this collider
    PhysicsRecord* record = nullptr;
    bool didWarnNoWorld = false;
    bool didWarnUnderBody = false;
};

}  // namespace engine
