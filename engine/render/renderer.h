#pragma once
// Base of everything drawn with materials: one material per submesh. The shared array holds the materials
// as assigned (often assets that many renderers share). Materials() gives this renderer its own instances:
// its first access copies every shared material into an instance owned by this renderer and puts the copy
// in the slot, so later changes touch this renderer alone; slots already holding its own instances stay.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

class Renderer : public Component {
    ENGINE_COMPONENT_BASE("Renderer")

public:
    using MaterialArray = std::vector<std::shared_ptr<Material>>;

    // The materials as they are now, shared or owned, without copying anything.
    const MaterialArray& SharedMaterials() const { return materials; }
    void SetSharedMaterials(MaterialArray&& newMaterials);
    // A copy into the slots there are: a renderer switching between two sets of the same size (the stone
    // look and back) costs no allocation.
    void SetSharedMaterials(const MaterialArray& newMaterials);
    // Slot 0, or null when there is none.
    std::shared_ptr<Material> SharedMaterial() const;
    // Puts `material` in slot 0 (adding the slot when there is none); other slots stay.
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own instances: every slot not yet holding one is replaced by a copy named
    // "<name> (Instance)". Null slots stay null.
    MaterialArray Materials();
    // Assigns the array as it is (what it holds becomes the renderer's materials); the same as
    // SetSharedMaterials.
    void SetMaterials(MaterialArray&& newMaterials) { SetSharedMaterials(std::move(newMaterials)); }
    void SetMaterials(const MaterialArray& newMaterials) { SetSharedMaterials(newMaterials); }
    // This renderer's own instance of slot 0 (only that slot is copied), or null when there is none.
    std::shared_ptr<Material> GetMaterial();

    size_t MaterialCount() const { return materials.size(); }
    // Whether the slot holds an instance this renderer made.
    bool IsInstance(size_t slot) const;
    // Changes whenever a slot changes (not when a material's own properties do; see Material::Version).
    uint64_t MaterialsVersion() const { return materialsVersion; }

    void Reflect(FieldVisitor& visitor) override;

private:
    // Replaces the slot's material by this renderer's own copy; false when it already is one (or is null).
    bool MakeInstance(size_t slot);

    MaterialArray materials;
    uint64_t materialsVersion = 0;
};

}  // namespace engine
