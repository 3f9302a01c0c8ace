#pragma once
// The sun as the shaders take it: its direction, its colour and the ambient light, in linear values.
// The scene's light and ambient are read as the art direction means them: a face turned up to the sun
// shows its palette colour, and a face in shadow keeps the ambient share of it (cool, never black). So the
// sun's part is scaled to fill what the ambient leaves up to full brightness on upward faces, whatever
// intensity and elevation the scene gives it; no colour burns out to white.

#include <glm/glm.hpp>

namespace engine {

class DirectionalLight;

struct SunLight {
    glm::vec3 direction{0.0f, -1.0f, 0.0f};  // where the light travels (unit)
    glm::vec3 color{1.0f};                   // linear, scaled as above
    glm::vec3 ambient{0.3f};                 // linear
    bool hasShadows = true;
};

// sRGB to the shaders' linear values (gamma 2, as the shaders use).
glm::vec3 ToLinearColor(const glm::vec4& color);
SunLight SunOf(const DirectionalLight& light);

}  // namespace engine
