#pragma once
// Sunlight: parallel rays along the object's forward, with a colour, an intensity and the ambient light
// that fills the shadows.

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class DirectionalLight : public Component {
    ENGINE_COMPONENT("DirectionalLight")
public:
    glm::vec4 color{1.0f, 0.96f, 0.84f, 1.0f};
    float intensity = 1.0f;  // multiplier of the colour
    glm::vec4 ambientColor{0.45f, 0.5f, 0.6f, 1.0f};
    bool hasShadows = true;

    // The first active, enabled light of the running game's scene; null when there is none.
    static DirectionalLight* Main();
    // Where the light travels (unit vector, world).
    glm::vec3 Direction() const;

    void Reflect(FieldVisitor& visitor) override;
};

}  // namespace engine
