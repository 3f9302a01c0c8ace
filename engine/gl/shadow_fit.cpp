#include "engine/gl/shadow_fit.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::mat4 FitShadowBox(const glm::vec3& lightDirection, const std::array<glm::vec3, 8>& viewCorners,
                       const ShadowFitSettings& settings) {
    const glm::vec3 forward = glm::normalize(lightDirection);
    // Any up that is not along the light will do; straight-down sunlight takes the world's forward.
    const glm::vec3 helper =
        std::abs(forward.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 right = glm::normalize(glm::cross(helper, forward));
    const glm::vec3 up = glm::cross(forward, right);

    glm::vec3 centre{0.0f};
    for (const glm::vec3& corner : viewCorners)
        centre += corner;
    centre /= static_cast<float>(viewCorners.size());
    float radius = 0.0f;
    for (const glm::vec3& corner : viewCorners)
        radius = std::max(radius, glm::length(corner - centre));
    radius = std::max(radius, 0.01f);

    // Light space: x along right, y along up, z along the light.
    const glm::vec3 light{glm::dot(centre, right), glm::dot(centre, up), glm::dot(centre, forward)};
    const float texel = 2.0f * radius / static_cast<float>(std::max(settings.mapSize, 1));
    const float minX = std::floor((light.x - radius) / texel) * texel;
    const float minY = std::floor((light.y - radius) / texel) * texel;
    const float width = 2.0f * radius;
    const float nearZ = light.z - radius - settings.casterReach;
    const float farZ = light.z + radius;

    // Rows of the world-to-clip transform, written out: x and y to [-1, 1] over the box, z likewise.
    glm::mat4 result(0.0f);
    const glm::vec3 xRow = right * (2.0f / width);
    const glm::vec3 yRow = up * (2.0f / width);
    const glm::vec3 zRow = forward * (2.0f / (farZ - nearZ));
    for (int column = 0; column < 3; ++column) {
        result[column][0] = xRow[column];
        result[column][1] = yRow[column];
        result[column][2] = zRow[column];
    }
    result[3][0] = -2.0f * minX / width - 1.0f;
    result[3][1] = -2.0f * minY / width - 1.0f;
    result[3][2] = -(farZ + nearZ) / (farZ - nearZ);
    result[3][3] = 1.0f;
    return result;
}

}  // namespace engine
