/*
 * Scales the main texture of one material by the object's local size, once, when the component
 * starts. The renderer comes from the reflected handle, which creation in the editor fills in. A
 * missing renderer or a bad index is logged and ends the work with the material untouched.
 */
#include "tools/tiling_fixer.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/material.h"

namespace tools {

// The name is looked up on the first call and the id kept for later ones.
int32_t TilingFixer::MainTex() {
    static const int32_t id = engine::Material::PropertyToId("_MainTex");
    return id;
}

void TilingFixer::OnCreate() {
    if (engine::Runtime::IsEditor())
        meshRenderer.Reset(GetGameObject().GetComponent<engine::MeshRenderer>());
}

void TilingFixer::FixTiling() {
    engine::MeshRenderer* renderer = meshRenderer.Get();
    if (renderer == nullptr) {
        engine::Log::Error("TilingFixer on '" + GetGameObject().Path() +
                           "': no mesh renderer to set the tiling of");
        return;
    }
    // Checked before the instances are made: a bad index leaves the renderer's materials as they were.
    if (materialIndex < 0 || static_cast<size_t>(materialIndex) >= renderer->MaterialCount()) {
        engine::Log::Error("TilingFixer on '" + GetGameObject().Path() + "': material index " +
                           std::to_string(materialIndex) + " is out of range, the renderer has " +
                           std::to_string(renderer->MaterialCount()) + " materials");
        return;
    }
    const std::shared_ptr<engine::Material> material =
        renderer->Materials()[static_cast<size_t>(materialIndex)];
    if (material == nullptr)
        return;  // an empty slot has no texture to tile
    const glm::vec3 scale = GetTransform().LocalScale();
    // Height plays no part: a local scale of (3, 5, 2) with the default tiling of 10 by 10 gives
    // (30, 20).
    material->SetTextureScale(MainTex(), {scale.x * oneScaleTiling.x, scale.z * oneScaleTiling.y});
}

}  // namespace tools
