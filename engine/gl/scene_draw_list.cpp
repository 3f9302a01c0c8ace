/*
 * Turns a scene's enabled renderers into a sorted draw list. Collect clears the list, then for
 * each renderer either records a particle effect or chooses a mesh, baking blend shapes if any has
 * weight and swapping round built-in shapes for low-poly ones. Each submesh with a material and
 * triangles then joins an opaque batch or becomes a translucent surface of its own. The batch
 * index stores positions in the opaque array, so sorting must wait until all surfaces are added.
 */
#include "engine/gl/scene_draw_list.h"

#include <algorithm>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

size_t SceneDrawList::BatchKeyHash::operator()(const BatchKey& key) const {
    const size_t mesh = std::hash<const void*>{}(key.mesh);
    const size_t material = std::hash<const void*>{}(key.material);
    // The odd multiplier sets the material's bits apart from the mesh's before the XOR. A
    // collision only costs time, because BatchKey's equality decides what shares a batch.
    return mesh ^ (material * 0x9E3779B97F4A7C15ull) ^ static_cast<size_t>(key.submesh);
}

size_t SceneDrawList::OpaqueInstanceCount() const {
    size_t count = 0;
    for (const SurfaceBatch& batch : Opaque())
        count += batch.models.size();
    return count;
}

void SceneDrawList::Clear() {
    // The batches keep their matrix arrays; only the shared pointers are let go, so nothing stays alive
    // because it was drawn once.
    for (size_t i = 0; i < opaqueCount; ++i) {
        opaque[i].mesh.reset();
        opaque[i].material.reset();
        opaque[i].models.clear();
    }
    // Only the count drops. The batch objects stay in the vector with their emptied matrix arrays,
    // and AddOpaque refills them from the front.
    opaqueCount = 0;
    batchIndex.clear();
    translucent.clear();
    particles.clear();
}

void SceneDrawList::AddOpaque(const std::shared_ptr<Mesh>& mesh, int32_t submesh,
                              const std::shared_ptr<Material>& material, const SurfaceLook& look,
                              const glm::mat4& model, float reach, bool isClosed) {
    const BatchKey key{mesh.get(), submesh, material.get()};
    // For a new key the map stores opaqueCount, the slot the batch is about to take; for a known
    // key that argument is ignored and the stored slot is used.
    auto [found, isNew] = batchIndex.try_emplace(key, opaqueCount);
    if (isNew) {
        if (opaqueCount == opaque.size())
            opaque.emplace_back();
        SurfaceBatch& batch = opaque[opaqueCount++];
        // Each of these fields must be written, since a reused slot still holds the look, reach
        // and flag of an earlier frame.
        batch.mesh = mesh;
        batch.submesh = submesh;
        batch.material = material;
        batch.look = look;
        batch.reach = reach;
        batch.isClosed = isClosed;
    }
    SurfaceBatch& batch = opaque[found->second];
    batch.models.push_back(model);
    // The nearest reach wins: 12 and 30 give 12. A single open or mirrored instance marks the
    // whole batch as not closed, because one draw call has one culling state.
    batch.reach = std::min(batch.reach, reach);
    batch.isClosed = batch.isClosed && isClosed;
}

namespace {

constexpr int32_t kRoundSides = 12;

// The built-in round shapes and their low-poly stand-ins, made on first use.
struct LowPolyShapes {
    // These four are compared by pointer, so a mesh with equal geometry in another object is not
    // recognised as a built-in shape.
    std::shared_ptr<Mesh> sphere = MeshBuilder::Primitive(PrimitiveType::Sphere);
    std::shared_ptr<Mesh> capsule = MeshBuilder::Primitive(PrimitiveType::Capsule);
    std::shared_ptr<Mesh> cylinder = MeshBuilder::Primitive(PrimitiveType::Cylinder);
    std::shared_ptr<Mesh> cone = MeshBuilder::Primitive(PrimitiveType::Cone);
    std::shared_ptr<Mesh> lowSphere = std::make_shared<Mesh>("Sphere (low poly)");
    std::shared_ptr<Mesh> lowCapsule = std::make_shared<Mesh>("Capsule (low poly)");
    std::shared_ptr<Mesh> lowCylinder = std::make_shared<Mesh>("Cylinder (low poly)");
    std::shared_ptr<Mesh> lowCone = std::make_shared<Mesh>("Cone (low poly)");

    LowPolyShapes() {
        MeshBuilder::Sphere(*lowSphere, 0.5f, kRoundSides, 8);
        MeshBuilder::Capsule(*lowCapsule, 0.5f, 2.0f, kRoundSides, 3);
        MeshBuilder::Cylinder(*lowCylinder, 0.5f, 2.0f, kRoundSides);
        MeshBuilder::Cone(*lowCone, 0.5f, 1.0f, kRoundSides);
    }
};

const LowPolyShapes& Shapes() {
    // Built once, on the first call. The shared pointers it holds keep the shapes alive, so their
    // addresses cannot pass to other meshes while they are being compared.
    static const LowPolyShapes shapes;
    return shapes;
}

}  // namespace

bool IsClosedPrimitive(const Mesh& mesh) {
    const LowPolyShapes& shapes = Shapes();
    if (&mesh == MeshBuilder::Primitive(PrimitiveType::Cube).get())
        return true;
    // The low-poly shapes are listed because Collect asks this after DisplayMesh has made its
    // swap.
    for (const Mesh* shape :
         {shapes.sphere.get(), shapes.capsule.get(), shapes.cylinder.get(), shapes.cone.get(),
          shapes.lowSphere.get(), shapes.lowCapsule.get(), shapes.lowCylinder.get(), shapes.lowCone.get()}) {
        if (&mesh == shape)
            return true;
    }
    return false;
}

const std::shared_ptr<Mesh>& DisplayMesh(const std::shared_ptr<Mesh>& mesh) {
    const LowPolyShapes& shapes = Shapes();
    if (mesh == shapes.sphere)
        return shapes.lowSphere;
    if (mesh == shapes.capsule)
        return shapes.lowCapsule;
    if (mesh == shapes.cylinder)
        return shapes.lowCylinder;
    if (mesh == shapes.cone)
        return shapes.lowCone;
    // This hands back the caller's own reference, so the argument must outlive the use of the
    // result.
    return mesh;
}

std::shared_ptr<Mesh> SceneCollector::SkinnedMesh(SkinnedMeshRenderer& renderer) {
    const std::shared_ptr<Mesh>& shared = renderer.SharedMesh();
    if (!shared)
        return nullptr;
    bool hasWeight = false;
    for (int32_t index = 0; index < shared->BlendShapeCount(); ++index)
        hasWeight = hasWeight || renderer.GetBlendShapeWeight(index) != 0.0f;
    // Renderers at rest return the same shared mesh and can fall into one batch; a bake belongs to
    // one renderer and cannot.
    if (!hasWeight)
        return shared;
    Baked& entry = baked[renderer.InstanceId()];
    std::vector<float> weights;
    weights.reserve(static_cast<size_t>(shared->BlendShapeCount()));
    for (int32_t index = 0; index < shared->BlendShapeCount(); ++index)
        weights.push_back(renderer.GetBlendShapeWeight(index));
    // A bake is reused only for the same shared mesh object, at the same version, with exactly
    // equal weights. A fresh entry has no mesh and so always bakes.
    const bool isCurrent = entry.mesh && entry.source.lock() == shared &&
                           entry.sourceVersion == shared->Version() && entry.weights == weights;
    if (!isCurrent) {
        // Later bakes refill the same Mesh object, so the renderer's surface keeps its identity
        // from one bake to the next.
        if (!entry.mesh)
            entry.mesh = std::make_shared<Mesh>(shared->Name() + " (Baked)");
        renderer.BakeMesh(*entry.mesh);
        entry.renderer = &renderer;
        entry.source = shared;
        entry.sourceVersion = shared->Version();
        entry.weights = std::move(weights);
    }
    return entry.mesh;
}

void SceneCollector::Collect(Scene& scene, const glm::vec3& cameraPosition, const glm::vec3& cameraForward,
                             SceneDrawList& list) {
    list.Clear();
    for (Renderer* renderer : scene.FindAll<Renderer>()) {
        if (!renderer->Enabled())
            continue;
        if (auto* particleRenderer = dynamic_cast<ParticleSystemRenderer*>(renderer)) {
            const auto* system = particleRenderer->GetGameObject().GetComponent<ParticleSystem>();
            const std::shared_ptr<Material> material = particleRenderer->SharedMaterial();
            if (system != nullptr && material && system->ParticleCount() > 0)
                list.particles.push_back({system, material, LookOf(*material)});
            // Particle renderers stop here even if they had nothing to show, so they never reach
            // the mesh path.
            continue;
        }
        std::shared_ptr<Mesh> mesh;
        if (auto* meshRenderer = dynamic_cast<MeshRenderer*>(renderer))
            mesh = meshRenderer->ShownMesh();
        else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer))
            mesh = SkinnedMesh(*skinned);
        if (!mesh || mesh->VertexCount() == 0)
            continue;
        mesh = DisplayMesh(mesh);
        const glm::mat4 model = renderer->GetTransform().LocalToWorldMatrix();
        const Bounds& bounds = mesh->GetBounds();
        const glm::vec3 centre = glm::vec3(model * glm::vec4(bounds.center, 1.0f));
        // The 3x3 part leaves out translation: extents of (1, 1, 1) under a uniform scale of 2
        // give a radius of about 3.46.
        const float radius = glm::length(glm::mat3(model) * bounds.Extents());
        // Signed distance along the forward vector, which needs unit length for world units. A
        // centre 10 ahead with radius 2 has depth 10 and reach 12; one behind the camera is
        // negative.
        const float depth = glm::dot(centre - cameraPosition, cameraForward);
        // A mirroring transform turns the faces inside out.
        const bool isClosed = IsClosedPrimitive(*mesh) && glm::determinant(glm::mat3(model)) > 0.0f;
        const Renderer::MaterialArray& materials = renderer->SharedMaterials();
        const size_t submeshes = std::min(materials.size(), static_cast<size_t>(mesh->SubMeshCount()));
        for (size_t slot = 0; slot < submeshes; ++slot) {
            const std::shared_ptr<Material>& material = materials[slot];
            const auto submesh = static_cast<int32_t>(slot);
            if (!material || mesh->Triangles(submesh).empty())
                continue;
            const SurfaceLook look = LookOf(*material);
            if (!look.isTranslucent) {
                list.AddOpaque(mesh, submesh, material, look, model, depth + radius, isClosed);
                continue;
            }
            // Kept single because blending needs one back-to-front order across all translucent
            // surfaces, which a batch of instances at different depths would break.
            list.translucent.push_back({mesh, submesh, material, look, model, depth, isClosed});
        }
    }
    // Only the first opaqueCount entries belong to this frame. Sorting moves batches away from the
    // slots stored in batchIndex, so nothing may be added until the next Clear. Stability keeps
    // batches of equal reach in the order they were found.
    std::stable_sort(list.opaque.begin(), list.opaque.begin() + static_cast<std::ptrdiff_t>(list.opaqueCount),
                     [](const SurfaceBatch& a, const SurfaceBatch& b) { return a.reach < b.reach; });
    std::stable_sort(
        list.translucent.begin(), list.translucent.end(),
        [](const TranslucentSurface& a, const TranslucentSurface& b) { return a.depth > b.depth; });

    // Now and then, forget the bakes of renderers that are gone.
    if (++collections % 120 == 0) {
        // Erasing drops only the collector's share of a baked mesh; surfaces in the list hold
        // their own.
        std::erase_if(baked, [](const auto& entry) { return !entry.second.renderer; });
    }
}

}  // namespace engine
