/*
 * Keeps blend shape weights for a shared mesh and can bake the weighted shapes into another mesh.
 * The weight list may be shorter than the mesh's shape list; missing entries read as 0 and are
 * filled in on the first write beyond the end.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include "engine/render/asset_reference.h"

namespace engine {

float SkinnedMeshRenderer::GetBlendShapeWeight(int32_t index) const {
    if (!mesh || index < 0 || index >= mesh->BlendShapeCount())
        return 0.0f;
    const auto slot = static_cast<size_t>(index);
    return slot < blendShapeWeights.size() ? blendShapeWeights[slot] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int32_t index, float weight) {
    if (!mesh || index < 0 || index >= mesh->BlendShapeCount())
        return;
    const auto slot = static_cast<size_t>(index);
    if (slot >= blendShapeWeights.size())
        blendShapeWeights.resize(static_cast<size_t>(mesh->BlendShapeCount()), 0.0f);
    blendShapeWeights[slot] = weight;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& target) const {
    if (!mesh) {
        target.Clear();
        return;
    }
    // Works on copies, because other renderers may show the same mesh. Bones are not applied here.
    std::vector<glm::vec3> vertices = mesh->Vertices();
    std::vector<glm::vec3> normals = mesh->Normals();
    for (int32_t index = 0; index < mesh->BlendShapeCount(); ++index) {
        // A weight of 50 adds half of each offset; 150 overshoots the shape, and a negative weight
        // pushes the other way.
        const float weight = GetBlendShapeWeight(index) / 100.0f;
        if (weight == 0.0f)
            continue;
        const BlendShape* shape = mesh->GetBlendShape(index);
        for (size_t i = 0; i < vertices.size() && i < shape->deltaVertices.size(); ++i) {
            vertices[i] += shape->deltaVertices[i] * weight;
        }
        for (size_t i = 0; i < normals.size() && i < shape->deltaNormals.size(); ++i) {
            normals[i] += shape->deltaNormals[i] * weight;
        }
    }
    // Added offsets change the length of normals, so they are scaled back to 1; a zero normal is
    // left alone to avoid dividing by zero.
    for (glm::vec3& normal : normals) {
        const float length = glm::length(normal);
        if (length > 0.0f)
            normal /= length;
    }
    target.Clear();
    target.SetSubMeshCount(mesh->SubMeshCount());
    target.SetVertices(vertices);
    target.SetNormals(normals);
    target.SetUVs(mesh->UVs());
    for (int32_t submesh = 0; submesh < mesh->SubMeshCount(); ++submesh) {
        target.SetTriangles(mesh->Triangles(submesh), submesh, false);
    }
    target.RecalculateBounds();
}

void SkinnedMeshRenderer::Reflect(FieldVisitor& visitor) {
    // The base visits the materials; without this call they would be missing from this component's
    // fields.
    Renderer::Reflect(visitor);
    ReflectMesh(visitor, "mesh", mesh);
    visitor.Field("rootBone", rootBone);
    visitor.Field("blendShapeWeights", blendShapeWeights);
}

}  // namespace engine
