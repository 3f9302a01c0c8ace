/*
 * Keeps a renderer's material slots together with a version that goes up on each write to them,
 * even when the same material is set again. The shared getters leave the slots alone, while
 * Materials and GetMaterial first let MakeInstance swap in owned clones.
 */
#include "engine/render/renderer.h"

#include "engine/render/asset_reference.h"

namespace engine {

void Renderer::SetSharedMaterials(MaterialArray&& newMaterials) {
    materials = std::move(newMaterials);
    ++materialsVersion;
}

void Renderer::SetSharedMaterials(const MaterialArray& newMaterials) {
    materials = newMaterials;
    ++materialsVersion;
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return materials.empty() ? nullptr : materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials.empty()) {
        materials.push_back(std::move(material));
    } else {
        materials.front() = std::move(material);
    }
    ++materialsVersion;
}

bool Renderer::IsInstance(size_t slot) const {
    // Ownership goes by id, so an instance handed to another renderer counts as foreign there and
    // is cloned again on its first access.
    return slot < materials.size() && materials[slot] && materials[slot]->InstanceOwner() == InstanceId();
}

bool Renderer::MakeInstance(size_t slot) {
    if (slot >= materials.size() || !materials[slot] || IsInstance(slot))
        return false;
    std::shared_ptr<Material> instance = materials[slot]->Clone();
    instance->name = materials[slot]->Name() + " (Instance)";
    instance->instanceOwner = InstanceId();
    materials[slot] = std::move(instance);
    ++materialsVersion;
    return true;
}

Renderer::MaterialArray Renderer::Materials() {
    for (size_t slot = 0; slot < materials.size(); ++slot)
        MakeInstance(slot);
    return materials;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    if (materials.empty())
        return nullptr;
    MakeInstance(0);
    return materials.front();
}

void Renderer::Reflect(FieldVisitor& visitor) {
    // The visitor works on a copy, so one that only reads leaves the version as it is; the
    // comparison is by pointer, not by material content.
    MaterialArray listed = materials;
    ReflectMaterials(visitor, "materials", listed);
    if (listed != materials)
        SetSharedMaterials(std::move(listed));
}

}  // namespace engine
