// The sun's shadow box: it holds the whole view it was fitted to and the casters towards the light, its
// depth grows away from the light, and it moves in whole shadow-map texels as the view slides.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/gl/shadow_fit.h"

namespace engine {
namespace {

std::array<glm::vec3, 8> ViewBox(glm::vec3 centre, glm::vec3 half) {
    std::array<glm::vec3, 8> corners{};
    for (int i = 0; i < 8; ++i)
        corners[i] =
            centre + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    return corners;
}

glm::vec3 Clip(const glm::mat4& box, glm::vec3 point) {
    const glm::vec4 clip = box * glm::vec4(point, 1.0f);
    return glm::vec3(clip) / clip.w;
}

TEST(ShadowFit, TheViewAndTheCastersTowardsTheLightFitInTheBox) {
    const std::vector<glm::vec3> lights = {
        glm::normalize(glm::vec3(-0.32f, -0.77f, 0.56f)), {0, -1, 0}, glm::normalize(glm::vec3(1, -0.2f, 0))};
    const auto view = ViewBox({0, 2, 30}, {12, 6, 30});
    for (const glm::vec3& light : lights) {
        SCOPED_TRACE(light.x);
        const glm::mat4 box = FitShadowBox(light, view, {.casterReach = 20.0f, .mapSize = 1024});
        for (const glm::vec3& corner : view) {
            const glm::vec3 clip = Clip(box, corner);
            ASSERT_TRUE(std::isfinite(clip.x) && std::isfinite(clip.y) && std::isfinite(clip.z));
            EXPECT_LE(std::abs(clip.x), 1.0f);
            EXPECT_LE(std::abs(clip.y), 1.0f);
            EXPECT_LE(std::abs(clip.z), 1.0f);
            // A caster 15 units towards the light from any point of the view still casts into it.
            EXPECT_GE(Clip(box, corner - light * 15.0f).z, -1.0f);
        }
        // Farther along the light is deeper.
        EXPECT_LT(Clip(box, view[0]).z, Clip(box, view[0] + light).z);
    }
}

TEST(ShadowFit, ASlidingViewMovesTheBoxInWholeTexels) {
    const glm::vec3 light = glm::normalize(glm::vec3(-0.32f, -0.77f, 0.56f));
    const int32_t mapSize = 1024;
    const auto first = ViewBox({0, 2, 30}, {12, 6, 30});
    const glm::mat4 before = FitShadowBox(light, first, {.mapSize = mapSize});
    for (float step : {0.013f, 0.4f, 3.7f}) {
        SCOPED_TRACE(step);
        std::array<glm::vec3, 8> moved = first;
        for (glm::vec3& corner : moved)
            corner.z += step;
        const glm::mat4 after = FitShadowBox(light, moved, {.mapSize = mapSize});
        // A fixed world point lands on the map at the same fraction of a texel, before and after.
        const glm::vec3 point{1.3f, 0.0f, 17.1f};
        const glm::vec2 texelsBefore =
            (glm::vec2(Clip(before, point)) * 0.5f + 0.5f) * static_cast<float>(mapSize);
        const glm::vec2 texelsAfter =
            (glm::vec2(Clip(after, point)) * 0.5f + 0.5f) * static_cast<float>(mapSize);
        const glm::vec2 shift = texelsAfter - texelsBefore;
        EXPECT_NEAR(shift.x, std::round(shift.x), 0.01f);
        EXPECT_NEAR(shift.y, std::round(shift.y), 0.01f);
    }
}

}  // namespace
}  // namespace engine
