/*
 * Swaps the whole material list of one renderer between a racer's normal and stone looks, with
 * both setters going through one helper that differs only in the list it is given and the word it
 * logs.
 */
#include "game/racers/mesh_material_data.h"

#include <string>

#include "engine/core/log.h"
#include "engine/render/asset_reference.h"

namespace game {

void MeshMaterialData::SetDefault() const {
    Apply(defaultMaterials, "normal");
}

void MeshMaterialData::SetStone() const {
    Apply(stoneMaterials, "stone");
}

void MeshMaterialData::Apply(const MaterialList& materials, const char* setName) const {
    engine::Renderer* target = renderer.Get();
    if (target == nullptr) {
        engine::Log::Error(std::string("MeshMaterialData: no renderer to put the ") + setName +
                           " materials on");
        return;
    }
    // Replaces the renderer's list as a whole; an empty set is handed over like any other.
    target->SetMaterials(materials);
}

void MeshMaterialData::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("renderer", renderer);
    engine::ReflectMaterials(visitor, "defaultMaterials", defaultMaterials);
    engine::ReflectMaterials(visitor, "stoneMaterials", stoneMaterials);
}

}  // namespace game
