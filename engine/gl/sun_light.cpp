#include "engine/gl/sun_light.h"

#include <algorithm>

#include "engine/render/directional_light.h"

namespace engine {
namespace {

float Luminance(const glm::vec3& color) {
    return glm::dot(color, glm::vec3(0.3f, 0.6f, 0.1f));
}

// Below this elevation the sun is taken as this high, so a low sun does not blow up the scale.
constexpr float kLowestUpness = 0.25f;

}  // namespace

glm::vec3 ToLinearColor(const glm::vec4& color) {
    return glm::vec3(color) * glm::vec3(color);
}

SunLight SunOf(const DirectionalLight& light) {
    SunLight sun;
    sun.direction = glm::normalize(light.Direction());
    sun.ambient = ToLinearColor(light.ambientColor);
    sun.hasShadows = light.hasShadows;
    const glm::vec3 raw = ToLinearColor(light.color) * std::max(light.intensity, 0.0f);
    const float upness = std::max(-sun.direction.y, kLowestUpness);
    const float room = std::max(1.0f - Luminance(sun.ambient), 0.0f);
    const float brightness = Luminance(raw) * upness;
    sun.color = brightness > 1e-4f ? raw * std::min(room / brightness, 1.0f) : glm::vec3(0.0f);
    return sun;
}

}  // namespace engine
