/*
 * Ties colliders to the physics world and turns their fields into the geometry it works with. A
 * collider joins the world when activated and leaves it when deactivated or destroyed. Each shape
 * applies its object's scale itself, keeping the scale's sign for the centre but not for sizes,
 * and holds sizes above a small minimum.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/detail/physics_record.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/sphere_collider.h"

namespace engine {
namespace {

// Below this a size is taken as this: Bullet needs some thickness.
constexpr float kThinnest = 1e-4f;

glm::vec3 Abs(const glm::vec3& v) {
    return glm::abs(v);
}

}  // namespace

// Leaves the world here too, so it keeps no pointer to a destroyed collider.
Collider::~Collider() {
    if (world != nullptr)
        world->Remove(*this);
}

// While a physics record exists its body is the answer; before that, only an active and enabled
// body on the same object counts.
RigidBody* Collider::AttachedBody() const {
    if (record != nullptr)
        return record->body;
    RigidBody* body = GetGameObject().GetComponent<RigidBody>();
    return body != nullptr && body->IsActiveAndEnabled() ? body : nullptr;
}

void Collider::Reflect(FieldVisitor& visitor) {
    visitor.Field("isTrigger", isTrigger);
    visitor.Field("ignoredStaticLayers", ignoredStaticLayers);
}

void Collider::OnActivated() {
    PhysicsWorld* found = GetRuntime().GetSystem<PhysicsWorld>();
    if (found == nullptr) {
        if (!didWarnNoWorld) {
            Log::Error(std::string(TypeName()) + " on '" + GetGameObject().Name() +
                       "' has no PhysicsWorld to join; add one to the runtime");
        }
        // Set after the first failure, so switching the collider on again does not repeat the
        // error.
        didWarnNoWorld = true;
        return;
    }
    found->Add(*this);
}

void Collider::OnDeactivated() {
    if (world != nullptr)
        world->Remove(*this);
}

ColliderGeometry BoxCollider::Geometry(const glm::vec3& lossyScale) const {
    ColliderGeometry geometry;
    geometry.shape = ColliderShape::Box;
    geometry.center = center * lossyScale;
    // A size of 1 under a scale of -2 gives a half extent of 1; a flat side gets the minimum.
    geometry.halfExtents = glm::max(Abs(size * lossyScale) * 0.5f, glm::vec3(kThinnest));
    return geometry;
}

void BoxCollider::Reflect(FieldVisitor& visitor) {
    Collider::Reflect(visitor);
    visitor.Field("center", center);
    visitor.Field("size", size);
}

ColliderGeometry SphereCollider::Geometry(const glm::vec3& lossyScale) const {
    const glm::vec3 scale = Abs(lossyScale);
    ColliderGeometry geometry;
    geometry.shape = ColliderShape::Sphere;
    geometry.center = center * lossyScale;
    // A sphere cannot stretch, so the largest scale counts: radius 0.5 under (1, 3, 2) becomes
    // 1.5.
    geometry.radius = std::max(std::abs(radius) * std::max({scale.x, scale.y, scale.z}), kThinnest);
    return geometry;
}

void SphereCollider::Reflect(FieldVisitor& visitor) {
    Collider::Reflect(visitor);
    visitor.Field("center", center);
    visitor.Field("radius", radius);
}

ColliderGeometry CapsuleCollider::Geometry(const glm::vec3& lossyScale) const {
    const glm::vec3 scale = Abs(lossyScale);
    // The clamp keeps the index within the three axes even if the field holds another number.
    const int32_t axis = std::clamp(static_cast<int32_t>(direction), 0, 2);
    const float along = scale[axis];
    // The two axes other than the capsule's own, wrapping round: for axis 1 these are 2 and 0.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    ColliderGeometry geometry;
    geometry.shape = ColliderShape::Capsule;
    geometry.center = center * lossyScale;
    geometry.axis = axis;
    geometry.radius = std::max(std::abs(radius) * across, kThinnest);
    // Half the straight part without the caps: height 2 and radius 0.5 at scale 1 give 0.5, and
    // height 1 gives 0, a sphere.
    geometry.halfHeight = std::max(0.5f * std::abs(height) * along - geometry.radius, 0.0f);
    return geometry;
}

void CapsuleCollider::Reflect(FieldVisitor& visitor) {
    Collider::Reflect(visitor);
    visitor.Field("center", center);
    visitor.Field("radius", radius);
    visitor.Field("height", height);
    visitor.Field("direction", direction);
}

GameObject* RaycastHit::Object() const {
    Collider* hit = collider.Get();
    return hit != nullptr ? &hit->GetGameObject() : nullptr;
}

}  // namespace engine
