/*
 * Swaps materials, sets material colours, and reads and writes blend-shape weights. A material
 * swap edits a local array and assigns it back, while colours go straight to the material by
 * property. Reading and writing a weight share one guard, which checks the handle, the shared mesh
 * and the index range first. The calls by name turn the name into an index, and a name without a
 * match becomes -1, which that guard rejects.
 */
#include "core_extensions/extensions/renderer_extensions.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace CoreExtensions {
namespace {

// Alive, with a shared mesh that has a blend shape at `index`.
bool HasBlendShape(RendererExtensions::ConstSkinnedRendererRef handle, int32_t index) {
    const engine::SkinnedMeshRenderer* renderer = handle.Get();
    if (renderer == nullptr)
        return false;
    // The mesh is tested before its count is read, so a renderer without one is refused rather
    // than dereferenced. With 3 shapes, 0 to 2 pass, and -1 and 3 fail.
    const auto& mesh = renderer->SharedMesh();
    return mesh && index >= 0 && index < mesh->BlendShapeCount();
}

}  // namespace

// Both identifiers are filled in during static initialisation, so static initialisers in other
// source files must not rely on them.
const int32_t RendererExtensions::ColorProperty = engine::Material::PropertyToId("_Color");
const int32_t RendererExtensions::BaseColorProperty = engine::Material::PropertyToId("_BaseColor");

void RendererExtensions::ChangeMaterial(engine::Renderer& renderer,
                                        std::shared_ptr<engine::Material> material, int32_t materialIndex) {
    engine::Renderer::MaterialArray materials = renderer.Materials();
    if (materialIndex >= 0 && static_cast<size_t>(materialIndex) < materials.size()) {
        materials[static_cast<size_t>(materialIndex)] = std::move(material);
    } else {
        engine::Log::Error("Renderer doesn't have a material at " + std::to_string(materialIndex));
    }
    // Runs after the error too, in which case the array goes back with its slots unchanged.
    renderer.SetMaterials(std::move(materials));
}

void RendererExtensions::SetColor(engine::Material& material, const glm::vec4& color) {
    // A material that has both properties gets only "_BaseColor" changed.
    if (material.HasProperty(BaseColorProperty)) {
        material.SetColor(BaseColorProperty, color);
    } else {
        material.SetColor(ColorProperty, color);
    }
}

void RendererExtensions::SetColor(engine::Material& material, std::string_view shaderProp,
                                  const glm::vec4& color) {
    if (material.HasProperty(shaderProp))
        material.SetColor(shaderProp, color);
}

void RendererExtensions::SetColor(engine::Material& material, int32_t shaderProp, const glm::vec4& color) {
    if (material.HasProperty(shaderProp))
        material.SetColor(shaderProp, color);
}

void RendererExtensions::GetBlendShapeIndex(ConstSkinnedRendererRef skinnedMeshRenderer,
                                            std::string_view blendShapeName, int32_t& blendShapeIndex) {
    // Set before the early return, so the caller's old value never survives a failed search.
    blendShapeIndex = -1;
    const engine::SkinnedMeshRenderer* renderer = skinnedMeshRenderer.Get();
    if (renderer == nullptr || !renderer->SharedMesh())
        return;
    const engine::Mesh& mesh = *renderer->SharedMesh();
    for (int32_t index = 0; index < mesh.BlendShapeCount(); ++index) {
        if (mesh.GetBlendShapeName(index) == blendShapeName) {
            blendShapeIndex = index;
            return;
        }
    }
}

void RendererExtensions::SetBlendShapeWeight(SkinnedRendererRef skinnedMeshRenderer, int32_t blendShapeIndex,
                                             float blendShapeWeight) {
    if (!HasBlendShape(skinnedMeshRenderer, blendShapeIndex))
        return;
    // A weight of 130 is written as 100, and -5 as 0.
    skinnedMeshRenderer->SetBlendShapeWeight(blendShapeIndex, std::clamp(blendShapeWeight, 0.0f, 100.0f));
}

void RendererExtensions::SetBlendShapeWeight(SkinnedRendererRef skinnedMeshRenderer,
                                             std::string_view blendShapeName, float blendShapeWeight) {
    int32_t index = -1;
    GetBlendShapeIndex(skinnedMeshRenderer, blendShapeName, index);
    if (!HasBlendShape(skinnedMeshRenderer, index))
        return;
    // Goes to the renderer directly, not through the overload by index, so 130 is passed on as
    // 130.
    skinnedMeshRenderer->SetBlendShapeWeight(index, blendShapeWeight);
}

float RendererExtensions::GetBlendShapeWeight(ConstSkinnedRendererRef skinnedMeshRenderer,
                                              int32_t blendShapeIndex) {
    if (!HasBlendShape(skinnedMeshRenderer, blendShapeIndex))
        return 0.0f;
    return skinnedMeshRenderer->GetBlendShapeWeight(blendShapeIndex);
}

float RendererExtensions::GetBlendShapeWeight(ConstSkinnedRendererRef skinnedMeshRenderer,
                                              std::string_view blendShapeName) {
    int32_t index = -1;
    GetBlendShapeIndex(skinnedMeshRenderer, blendShapeName, index);
    // An unknown name arrives here as -1, for which the overload by index answers 0.
    return GetBlendShapeWeight(skinnedMeshRenderer, index);
}

}  // namespace CoreExtensions
