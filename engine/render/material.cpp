/*
 * Stores a material's named values in a small list and hands out the process-wide numbers that
 * address them. Setters of properties meet in Slot, which finds or creates the entry and raises
 * the version; getters meet in Find and check the kind before reading. The name table is locked
 * and the material counter is atomic, but a material's own list has no lock, so threads that edit
 * one object must take turns by other means.
 */
#include "engine/render/material.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace engine {
namespace {

// Property names and their identifiers, for the whole process: every runtime and thread shares it, so it
// is read under a shared lock and grown under an exclusive one. An identifier only names its property;
// nothing depends on which number a name got, so the order in which threads first ask does not matter.
struct PropertyTable {
    // With is_transparent here and std::equal_to<> in the map, find takes a string_view directly,
    // so looking up a known name builds no std::string.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    // Guards ids and names together: for n from 1 up, names[n] is the text that ids maps to n.
    std::shared_mutex lock;
    std::unordered_map<std::string, int32_t, Hash, std::equal_to<>> ids;
    // A deque, so the names handed out as views stay where they are while the table grows.
    std::deque<std::string> names{""};  // index 0 is no property
};

PropertyTable& Table() {
    static PropertyTable table;
    return table;
}

// fetch_add returns the value before the addition, so the first material gets 1. Relaxed order is
// enough, as the numbers only have to differ.
int32_t NextMaterialId() {
    static std::atomic<int32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

Material::Material(std::string materialName, std::string shaderName)
    : id(NextMaterialId()), name(std::move(materialName)), shader(std::move(shaderName)) {}

// Known names need just the shared lock, so lookups run side by side. It is released before the
// exclusive one is taken, since it cannot be upgraded. Even HasProperty with an unseen name adds
// that name for good.
int32_t Material::PropertyToId(std::string_view propertyName) {
    PropertyTable& table = Table();
    {
        const std::shared_lock reading(table.lock);
        if (auto found = table.ids.find(propertyName); found != table.ids.end())
            return found->second;
    }
    const std::unique_lock writing(table.lock);
    // Another thread may have added it between the two locks.
    if (auto found = table.ids.find(propertyName); found != table.ids.end())
        return found->second;
    // Read before the append, the size is the new name's index: with only entry 0 present, the
    // first name gets 1.
    const auto newId = static_cast<int32_t>(table.names.size());
    table.names.emplace_back(propertyName);
    table.ids.emplace(std::string(propertyName), newId);
    return newId;
}

// The table may be growing in another thread, so even the range check needs the lock. The view
// stays valid afterwards because entries are not changed or removed.
std::string_view Material::PropertyName(int32_t propertyId) {
    PropertyTable& table = Table();
    const std::shared_lock reading(table.lock);
    if (propertyId <= 0 || static_cast<size_t>(propertyId) >= table.names.size())
        return {};
    return table.names[static_cast<size_t>(propertyId)];
}

// The constructor gives the copy a new id and version 0; owner, asset name and asset file stay
// unset, so MaterialLibrary::IsCurrentAsset answers false for it.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(name, shader);
    copy->properties = properties;
    return copy;
}

void Material::SetName(std::string newName) {
    name = std::move(newName);
    ++version;
}

void Material::SetShader(std::string newShader) {
    shader = std::move(newShader);
    ++version;
}

const MaterialProperty* Material::Find(int32_t propertyId) const {
    for (const MaterialProperty& property : properties) {
        if (property.id == propertyId)
            return &property;
    }
    return nullptr;
}

// The version rises even when the value written equals the old one. The reference points into the
// vector and goes stale once another property is appended.
MaterialProperty& Material::Slot(int32_t propertyId, MaterialPropertyType type) {
    ++version;
    for (MaterialProperty& property : properties) {
        if (property.id != propertyId)
            continue;
        // A change of kind resets the whole entry but keeps its place: a texture with scale (2, 2)
        // that SetFloat turns into a float has lost its image name and scale for good.
        if (property.type != type)
            property = MaterialProperty{propertyId, type};
        return property;
    }
    properties.push_back(MaterialProperty{propertyId, type});
    return properties.back();
}

void Material::SetColor(int32_t propertyId, const glm::vec4& color) {
    Slot(propertyId, MaterialPropertyType::Color).color = color;
}

void Material::SetFloat(int32_t propertyId, float value) {
    Slot(propertyId, MaterialPropertyType::Float).value = value;
}

void Material::SetTexture(int32_t propertyId, std::string textureName) {
    Slot(propertyId, MaterialPropertyType::Texture).texture = std::move(textureName);
}

// May come before SetTexture: the new entry has an empty texture name, and a later SetTexture
// keeps this scale.
void Material::SetTextureScale(int32_t propertyId, const glm::vec2& scale) {
    Slot(propertyId, MaterialPropertyType::Texture).scale = scale;
}

void Material::SetTextureOffset(int32_t propertyId, const glm::vec2& offset) {
    Slot(propertyId, MaterialPropertyType::Texture).offset = offset;
}

// A stored (0, 0, 0, 0), a missing property and one of another kind look alike to the caller;
// HasProperty tells only the missing one apart.
glm::vec4 Material::GetColor(int32_t propertyId) const {
    const MaterialProperty* property = Find(propertyId);
    return property != nullptr && property->type == MaterialPropertyType::Color ? property->color
                                                                                : glm::vec4(0.0f);
}

float Material::GetFloat(int32_t propertyId) const {
    const MaterialProperty* property = Find(propertyId);
    return property != nullptr && property->type == MaterialPropertyType::Float ? property->value : 0.0f;
}

std::string Material::GetTexture(int32_t propertyId) const {
    const MaterialProperty* property = Find(propertyId);
    return property != nullptr && property->type == MaterialPropertyType::Texture ? property->texture
                                                                                  : std::string{};
}

glm::vec2 Material::GetTextureScale(int32_t propertyId) const {
    const MaterialProperty* property = Find(propertyId);
    return property != nullptr && property->type == MaterialPropertyType::Texture ? property->scale
                                                                                  : glm::vec2(1.0f);
}

glm::vec2 Material::GetTextureOffset(int32_t propertyId) const {
    const MaterialProperty* property = Find(propertyId);
    return property != nullptr && property->type == MaterialPropertyType::Texture ? property->offset
                                                                                  : glm::vec2(0.0f);
}

}  // namespace engine
