#pragma once
// One renderer of a racer with its normal and its stone material set; the racer switches every entry of
// its list when it turns to stone and back. A plain record, edited with the racer's template.

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace game {

class MeshMaterialData {
public:
    using MaterialList = std::vector<std::shared_ptr<engine::Material>>;

    MeshMaterialData() = default;
    MeshMaterialData(engine::Handle<engine::Renderer> renderer, MaterialList defaultMaterials,
                     MaterialList stoneMaterials)
        : renderer(std::move(renderer)),
          defaultMaterials(std::move(defaultMaterials)),
          stoneMaterials(std::move(stoneMaterials)) {}

    // Puts the normal / the stone set on the renderer; without a renderer, one error line and no change.
    void SetDefault() const;
    void SetStone() const;
    const MaterialList& DefaultMaterials() const { return defaultMaterials; }

    void Reflect(engine::FieldVisitor& visitor);

private:
    void Apply(const MaterialList& materials, const char* setName) const;

    engine::Handle<engine::Renderer> renderer;
    MaterialList defaultMaterials;
    MaterialList stoneMaterials;
};

}  // namespace game
