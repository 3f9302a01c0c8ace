#pragma once
// A sphere collider.

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_COMPONENT("SphereCollider")
public:
    // Centre in object space (m, before the object's scale).
    glm::vec3 center{0.0f};
    // (m, before the object's scale)
    float radius = 0.5f;

    ColliderGeometry Geometry(const glm::vec3& lossyScale) const override;
    void Reflect(FieldVisitor& visitor) override;
};

}  // namespace engine
