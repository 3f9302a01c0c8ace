#pragma once
// Draws a SceneDrawList: the sun's shadow map, the opaque batches (one instanced draw each), translucent
// surfaces back to front, particles as camera-facing quads, and the debug lines of this frame on top.
// Needs a current context; programs that fail to build leave IsReady() false after their error lines.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/debug_draw.h"
#include "engine/gl/gl_api.h"
#include "engine/gl/mesh_cache.h"
#include "engine/gl/scene_draw_list.h"
#include "engine/gl/shader_program.h"
#include "engine/gl/shadow_fit.h"
#include "engine/gl/sun_light.h"

namespace engine {

class Camera;
class TextureCache;

struct CameraView {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    // Clear colour (sRGB).
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
    // The view from the near plane to the shadow distance, for fitting the shadow map.
    std::array<glm::vec3, 8> shadowCorners{};
};

struct SceneRendererSettings {
    int32_t shadowMapSize = 2048;
    // How dark a full shadow is, 0 (none) to 1 (ambient light only).
    float shadowStrength = 0.8f;
    // Faceted low-poly look: light by each face's own normal.
    bool isFlatShaded = true;
};

class SceneRenderer {
public:
    SceneRenderer(GlApi api, TextureCache& textures, SceneRendererSettings settings = {});
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool IsReady() const { return isReady; }
    // Draws into the bound framebuffer of `viewportSize` pixels, clearing it first. Debug shapes may be null.
    void Draw(const SceneDrawList& list, const CameraView& camera, const SunLight* sun,
              const DebugShapes* debug, glm::ivec2 viewportSize);
    // Clears the bound framebuffer to `color` (sRGB): a scene without a camera.
    void Clear(const glm::vec4& color, glm::ivec2 viewportSize);

    MeshCache& Meshes() { return meshes; }
    // Draw calls of the last Draw.
    int32_t DrawCalls() const { return drawCalls; }

private:
    void DrawShadowMap(const SceneDrawList& list, const glm::mat4& lightViewProjection);
    void DrawSurface(const GpuMesh& gpu, int32_t submesh, size_t instanceOffset, size_t instances);
    void UseSurfaceLook(const SurfaceLook& look);
    static void SetCulling(bool isClosed);
    void DrawParticles(const SceneDrawList& list, const CameraView& camera);
    void DrawDebug(const DebugShapes& debug, const CameraView& camera);

    TextureCache& textures;
    SceneRendererSettings settings;
    bool isReady = false;
    std::unique_ptr<ShaderProgram> surface;
    std::unique_ptr<ShaderProgram> shadowDepth;
    std::unique_ptr<ShaderProgram> particle;
    std::unique_ptr<ShaderProgram> line;
    MeshCache meshes;
    uint32_t instanceBuffer = 0;
    size_t instanceCapacity = 0;
    std::vector<glm::mat4> instances;
    uint32_t shadowTexture = 0;
    uint32_t shadowFramebuffer = 0;
    uint32_t particleArray = 0;
    uint32_t particleCorners = 0;
    uint32_t particleBuffer = 0;
    std::vector<glm::vec4> particleData;
    uint32_t lineArray = 0;
    uint32_t lineBuffer = 0;
    std::vector<float> lineData;
    int32_t drawCalls = 0;
};

// The camera's view and the shadow corners for a camera component, at `shadowDistance` (world units).
CameraView ViewOf(const Camera& camera, float shadowDistance = 70.0f);

}  // namespace engine
