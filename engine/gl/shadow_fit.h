#pragma once
// Where the sun's shadow map looks: an orthographic box along the light that holds the part of the
// camera's view nearer than the shadow distance, widened towards the light so casters outside the view
// (a wall behind the camera) still cast into it. The box's width follows the bounding sphere of that part
// of the view, and its corner moves in whole shadow-map texels, so shadows do not shimmer as the camera
// turns and follows.

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

struct ShadowFitSettings {
    float casterReach = 60.0f;  // how far towards the light casters are kept (world units)
    int32_t mapSize = 2048;     // texels along each side of the shadow map
};

// From world space to the shadow map's clip space (depth grows away from the light). `lightDirection` is
// where the light travels; `viewCorners` are the eight corners of the camera's view from the near plane to
// the shadow distance.
glm::mat4 FitShadowBox(const glm::vec3& lightDirection, const std::array<glm::vec3, 8>& viewCorners,
                       const ShadowFitSettings& settings = {});

}  // namespace engine
