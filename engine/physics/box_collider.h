#pragma once
// An oriented box collider, aligned with its object's axes.

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_COMPONENT("BoxCollider")
public:
    // Centre in object space (m, before the object's scale).
    glm::vec3 center{0.0f};
    // Edge lengths along the object's axes (m, before the object's scale).
    glm::vec3 size{1.0f};

    ColliderGeometry Geometry(const glm::vec3& lossyScale) const override;
    void Reflect(FieldVisitor& visitor) override;
};

}  // namespace engine
