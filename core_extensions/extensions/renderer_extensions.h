#pragma once
// Exchanging a renderer's material, setting material colours, and reading and writing the blend-shape
// weights of skinned meshes. The blend-shape operations take a renderer that may be unset or destroyed:
// they then do nothing, or answer 0 (-1 for an index). They take it by handle, which reads false once the
// renderer is destroyed, where a raw pointer held past that frame would dangle.

#include <cstdint>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace CoreExtensions {

class RendererExtensions {
public:
    using SkinnedRendererRef = const engine::Handle<engine::SkinnedMeshRenderer>&;
    using ConstSkinnedRendererRef = const engine::Handle<const engine::SkinnedMeshRenderer>&;

    // The property identifiers of "_Color" and "_BaseColor", looked up once.
    static const int32_t ColorProperty;
    static const int32_t BaseColorProperty;

    // Puts `material` at `materialIndex` of the renderer's own material instances (the renderer's first
    // such access makes them) and assigns the array back. An index at or beyond the material count (or below
    // 0) logs the error "Renderer doesn't have a material at {index}" and changes no slot.
    static void ChangeMaterial(engine::Renderer& renderer, std::shared_ptr<engine::Material> material,
                               int32_t materialIndex = 0);

    // "_BaseColor" when the material has it, otherwise "_Color" (which is then added if missing).
    static void SetColor(engine::Material& material, const glm::vec4& color);
    // Only when the material has the property; otherwise nothing.
    static void SetColor(engine::Material& material, std::string_view shaderProp, const glm::vec4& color);
    static void SetColor(engine::Material& material, int32_t shaderProp, const glm::vec4& color);

    // The first blend shape of the renderer's shared mesh with exactly that name, or -1.
    static void GetBlendShapeIndex(ConstSkinnedRendererRef skinnedMeshRenderer,
                                   std::string_view blendShapeName, int32_t& blendShapeIndex);
    // By index the weight is clamped to 0 to 100; by name it is set as given.
    static void SetBlendShapeWeight(SkinnedRendererRef skinnedMeshRenderer, int32_t blendShapeIndex,
                                    float blendShapeWeight);
    static void SetBlendShapeWeight(SkinnedRendererRef skinnedMeshRenderer, std::string_view blendShapeName,
                                    float blendShapeWeight);
    static float GetBlendShapeWeight(ConstSkinnedRendererRef skinnedMeshRenderer, int32_t blendShapeIndex);
    static float GetBlendShapeWeight(ConstSkinnedRendererRef skinnedMeshRenderer,
                                     std::string_view blendShapeName);
};

}  // namespace CoreExtensions
