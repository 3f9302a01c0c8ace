#pragma once
// A capsule collider: a cylinder with half-sphere caps, standing along one of its object's axes. A racer
// is one of these standing along y.

#include "engine/physics/collider.h"

namespace engine {

enum class CapsuleDirection : int32_t { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
    ENGINE_COMPONENT("CapsuleCollider")
public:
    // Centre in object space (m, before the object's scale).
    glm::vec3 center{0.0f};
    // (m, before the object's scale)
    float radius = 0.5f;
    // Full length from cap tip to cap tip (m, before the object's scale); below 2 * radius it is a sphere.
    float height = 2.0f;
    CapsuleDirection direction = CapsuleDirection::Y;

    ColliderGeometry Geometry(const glm::vec3& lossyScale) const override;
    void Reflect(FieldVisitor& visitor) override;
};

}  // namespace engine
