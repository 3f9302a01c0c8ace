#pragma once
// What the 3D pass draws this frame, gathered from the scene without touching the GPU: opaque surfaces
// batched by mesh, submesh and material (each batch one instanced draw), translucent surfaces one by one
// from back to front, and the particle effects. The list keeps its memory between frames.
//
// Each renderer draws submesh i with its material slot i (its per-renderer array, shared or instanced
// as it stands: turning a racer to stone swaps its slots to the stone material); submeshes without a
// material and materials without a submesh draw nothing.

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/gl/surface_look.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class ParticleSystem;
class Scene;
class SkinnedMeshRenderer;

struct SurfaceBatch {
    std::shared_ptr<Mesh> mesh;
    int32_t submesh = 0;
    std::shared_ptr<Material> material;
    SurfaceLook look;
    // One world matrix per renderer drawing this mesh, submesh and material.
    std::vector<glm::mat4> models;
    // The nearest far edge of its surfaces along the camera's forward (world units): batches are drawn
    // in this order, so near and small things come first and hide what lies behind them before it is
    // shaded (a software renderer pays for every covered pixel), and the ground and the sky come last.
    float reach = 0.0f;
    // A closed shape (the built-in cube, sphere, capsule, cylinder and cone) never mirrored: its back
    // faces are hidden and need not be drawn.
    bool isClosed = true;
};

struct TranslucentSurface {
    std::shared_ptr<Mesh> mesh;
    int32_t submesh = 0;
    std::shared_ptr<Material> material;
    SurfaceLook look;
    glm::mat4 model{1.0f};
    // Along the camera's forward, of the mesh's bounds centre (world units).
    float depth = 0.0f;
    bool isClosed = false;
};

struct ParticleDraw {
    const ParticleSystem* system = nullptr;
    std::shared_ptr<Material> material;
    SurfaceLook look;
};

class SceneDrawList {
public:
    // In drawing order (see SurfaceBatch::reach).
    std::span<const SurfaceBatch> Opaque() const { return {opaque.data(), opaqueCount}; }
    // Farthest first.
    std::span<const TranslucentSurface> Translucent() const { return translucent; }
    std::span<const ParticleDraw> Particles() const { return particles; }
    // Renderer-submeshes drawn opaque, over all batches.
    size_t OpaqueInstanceCount() const;

private:
    friend class SceneCollector;
    struct BatchKey {
        const Mesh* mesh = nullptr;
        int32_t submesh = 0;
        const Material* material = nullptr;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        size_t operator()(const BatchKey& key) const;
    };
    void Clear();
    void AddOpaque(const std::shared_ptr<Mesh>& mesh, int32_t submesh,
                   const std::shared_ptr<Material>& material, const SurfaceLook& look, const glm::mat4& model,
                   float reach, bool isClosed);

    std::vector<SurfaceBatch> opaque;
    size_t opaqueCount = 0;
    std::unordered_map<BatchKey, size_t, BatchKeyHash> batchIndex;
    std::vector<TranslucentSurface> translucent;
    std::vector<ParticleDraw> particles;
};

// Whether a mesh is one of the shared built-in closed shapes (Cube, Sphere, Capsule, Cylinder, Cone), or
// the drawer's low-poly version of one.
bool IsClosedPrimitive(const Mesh& mesh);
// The mesh drawn for `mesh`: the shared round built-in shapes (sphere, capsule, cylinder, cone) are drawn
// at the drawer's own low-poly detail, twelve sides around, the same size; every other mesh as it is.
// Flat shading wants few, large faces, and a software renderer spends its time on triangles.
const std::shared_ptr<Mesh>& DisplayMesh(const std::shared_ptr<Mesh>& mesh);

// Fills a SceneDrawList from a scene. Keeps what skinned renderers baked (their blend shapes applied),
// so a mesh is baked again only when its weights or its shared mesh change.
class SceneCollector {
public:
    void Collect(Scene& scene, const glm::vec3& cameraPosition, const glm::vec3& cameraForward,
                 SceneDrawList& list);

private:
    struct Baked {
        Handle<SkinnedMeshRenderer> renderer;
        std::weak_ptr<Mesh> source;
        uint64_t sourceVersion = 0;
        std::vector<float> weights;
        std::shared_ptr<Mesh> mesh;
    };
    // The mesh a skinned renderer shows: its shared mesh while no blend shape has weight, else its bake.
    std::shared_ptr<Mesh> SkinnedMesh(SkinnedMeshRenderer& renderer);

    std::unordered_map<int32_t, Baked> baked;
    int64_t collections = 0;
};

}  // namespace engine
