#include "engine/render/asset_reference.h"

#include <charconv>
#include <mutex>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_builder.h"

namespace engine {
namespace {

constexpr std::string_view kMaterialPrefix = "$material:";
constexpr std::string_view kMeshPrefix = "$mesh:";

// Objects made in code that a reference text has named, by id, while they live. Naming one is what puts it
// here, so only what a scene file or a clone has seen is kept; released entries are pruned as the table
// grows. Shared by every runtime of the process (ids are unique across it), so behind a lock.
template <class T>
class LiveTable {
public:
    void Remember(const std::shared_ptr<T>& object) {
        const std::lock_guard guard(lock);
        entries[object->Id()] = object;
        if (entries.size() > pruneAt) {
            std::erase_if(entries, [](const auto& entry) { return entry.second.expired(); });
            pruneAt = entries.size() * 2 + 64;
        }
    }
    std::shared_ptr<T> Find(int32_t id) const {
        const std::lock_guard guard(lock);
        auto found = entries.find(id);
        return found == entries.end() ? nullptr : found->second.lock();
    }

private:
    mutable std::mutex lock;
    std::unordered_map<int32_t, std::weak_ptr<T>> entries;
    size_t pruneAt = 64;
};

LiveTable<Material>& LiveMaterials() {
    static LiveTable<Material> table;
    return table;
}

LiveTable<Mesh>& LiveMeshes() {
    static LiveTable<Mesh> table;
    return table;
}

// The id of "$prefix<id>", or 0 when the text is not of that form.
int32_t IdAfter(std::string_view reference, std::string_view prefix) {
    if (!reference.starts_with(prefix))
        return 0;
    const std::string_view digits = reference.substr(prefix.size());
    int32_t id = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (error != std::errc{} || end != digits.data() + digits.size() || id <= 0)
        return 0;
    return id;
}

}  // namespace

std::string AssetReference::OfMaterial(const std::shared_ptr<Material>& material) {
    if (!material)
        return {};
    if (MaterialLibrary::IsCurrentAsset(*material))
        return material->AssetName();
    LiveMaterials().Remember(material);
    return std::string(kMaterialPrefix) + std::to_string(material->Id());
}

std::shared_ptr<Material> AssetReference::ToMaterial(std::string_view reference) {
    if (reference.empty())
        return nullptr;
    if (reference.starts_with(kMaterialPrefix)) {
        const int32_t id = IdAfter(reference, kMaterialPrefix);
        std::shared_ptr<Material> found = id > 0 ? LiveMaterials().Find(id) : nullptr;
        if (!found)
            Log::Error("Material reference '" + std::string(reference) + "' names no live material");
        return found;
    }
    return MaterialLibrary::Load(reference);
}

std::shared_ptr<Material> AssetReference::FindMaterial(std::string_view reference, std::string& problem) {
    problem.clear();
    if (reference.empty())
        return nullptr;
    if (reference.starts_with(kMaterialPrefix)) {
        const int32_t id = IdAfter(reference, kMaterialPrefix);
        std::shared_ptr<Material> found = id > 0 ? LiveMaterials().Find(id) : nullptr;
        if (!found)
            problem = "material reference '" + std::string(reference) + "' names no live material";
        return found;
    }
    std::string why;
    std::shared_ptr<Material> material = MaterialLibrary::Load(reference, &why);
    if (!material)
        problem = "material '" + std::string(reference) + "' cannot be loaded (" + why + ")";
    return material;
}

std::string AssetReference::OfMesh(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh)
        return {};
    if (auto type = MeshBuilder::PrimitiveFromName(mesh->Name());
        type && MeshBuilder::Primitive(*type) == mesh) {
        return mesh->Name();
    }
    LiveMeshes().Remember(mesh);
    return std::string(kMeshPrefix) + std::to_string(mesh->Id());
}

std::shared_ptr<Mesh> AssetReference::ToMesh(std::string_view reference) {
    std::string problem;
    std::shared_ptr<Mesh> mesh = FindMesh(reference, problem);
    if (!problem.empty()) {
        problem[0] = 'M';  // the same words, as a line of its own
        Log::Error(problem);
    }
    return mesh;
}

std::shared_ptr<Mesh> AssetReference::FindMesh(std::string_view reference, std::string& problem) {
    problem.clear();
    if (reference.empty())
        return nullptr;
    if (reference.starts_with(kMeshPrefix)) {
        const int32_t id = IdAfter(reference, kMeshPrefix);
        std::shared_ptr<Mesh> found = id > 0 ? LiveMeshes().Find(id) : nullptr;
        if (!found)
            problem = "mesh reference '" + std::string(reference) + "' names no live mesh";
        return found;
    }
    if (auto type = MeshBuilder::PrimitiveFromName(reference))
        return MeshBuilder::Primitive(*type);
    problem = "mesh '" + std::string(reference) +
              "' is not a built-in mesh (Cube, Sphere, Capsule, Cylinder, Cone, Plane, Quad)";
    return nullptr;
}

void ReflectMaterial(FieldVisitor& visitor, std::string_view name, std::shared_ptr<Material>& material) {
    std::string reference = AssetReference::OfMaterial(material);
    const std::string before = reference;
    visitor.Field(name, reference);
    if (reference == before)
        return;
    std::string problem;
    material = AssetReference::FindMaterial(reference, problem);
    if (!problem.empty())
        visitor.RefuseField(name, problem);
}

void ReflectMaterials(FieldVisitor& visitor, std::string_view name,
                      std::vector<std::shared_ptr<Material>>& materials) {
    std::vector<std::string> references;
    references.reserve(materials.size());
    for (const auto& material : materials)
        references.push_back(AssetReference::OfMaterial(material));
    const std::vector<std::string> before = references;
    visitor.Field(name, references);
    if (references == before)
        return;
    std::vector<std::shared_ptr<Material>> resolved;
    resolved.reserve(references.size());
    for (size_t i = 0; i < references.size(); ++i) {
        std::string problem;
        resolved.push_back(AssetReference::FindMaterial(references[i], problem));
        if (!problem.empty())
            visitor.RefuseField(std::string(name) + "[" + std::to_string(i) + "]", problem);
    }
    materials = std::move(resolved);
}

void ReflectMesh(FieldVisitor& visitor, std::string_view name, std::shared_ptr<Mesh>& mesh) {
    std::string reference = AssetReference::OfMesh(mesh);
    const std::string before = reference;
    visitor.Field(name, reference);
    if (reference == before)
        return;
    std::string problem;
    mesh = AssetReference::FindMesh(reference, problem);
    if (!problem.empty())
        visitor.RefuseField(name, problem);
}

}  // namespace engine
