#include "engine/render/asset_reference.h"

#include <cctype>
#include <charconv>
#include <mutex>
#include <optional>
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

// Built on first use and shared by the whole run, so OfMaterial and ToMaterial see the same
// entries.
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
    // The whole rest must be one positive int32. "12" gives 12, while "12x" stops before the end,
    // an empty rest or "+5" does not parse, "-3" is not positive and "99999999999" is out of
    // range.
    if (error != std::errc{} || end != digits.data() + digits.size() || id <= 0)
        return 0;
    return id;
}

// What both kinds share: an empty text names nothing (no problem), and "$prefix<id>" names an object made
// in code while it lives; `kind` is "material" or "mesh". Nullopt for any other text: a name for the kind's
// own lookup.
template <class T>
std::optional<std::shared_ptr<T>> FindNoneOrLive(std::string_view reference, std::string_view prefix,
                                                 const LiveTable<T>& table, std::string_view kind,
                                                 std::string* problem) {
    if (problem != nullptr)
        problem->clear();
    if (reference.empty())
        return nullptr;
    if (!reference.starts_with(prefix))
        return std::nullopt;
    const int32_t id = IdAfter(reference, prefix);
    std::shared_ptr<T> found = id > 0 ? table.Find(id) : nullptr;
    if (!found && problem != nullptr) {
        *problem = std::string(kind) + " reference '" + std::string(reference) + "' names no live " +
                   std::string(kind);
    }
    return found;
}

// The logging form of a Find: the same words as a line of their own.
template <class T>
std::shared_ptr<T> FindLogged(std::string_view reference,
                              std::shared_ptr<T> (*find)(std::string_view, std::string*)) {
    std::string problem;
    std::shared_ptr<T> found = find(reference, &problem);
    if (!problem.empty()) {
        problem[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(problem[0])));
        Log::Error(problem);
    }
    return found;
}

// Both kinds of reference by one name, for the field helpers below.
std::string ReferenceOf(const std::shared_ptr<Material>& material) {
    return AssetReference::OfMaterial(material);
}
std::string ReferenceOf(const std::shared_ptr<Mesh>& mesh) {
    return AssetReference::OfMesh(mesh);
}
void Resolve(const std::string& reference, std::shared_ptr<Material>& material, std::string* problem) {
    material = AssetReference::FindMaterial(reference, problem);
}
void Resolve(const std::string& reference, std::shared_ptr<Mesh>& mesh, std::string* problem) {
    mesh = AssetReference::FindMesh(reference, problem);
}

// Visits one reference field; a text a reader changed is resolved, and one that names nothing is refused.
template <class T>
void ReflectReference(FieldVisitor& visitor, std::string_view name, std::shared_ptr<T>& asset) {
    std::string reference = ReferenceOf(asset);
    const std::string before = reference;
    visitor.Field(name, reference);
    if (reference == before)
        return;
    std::string problem;
    Resolve(reference, asset, &problem);
    if (!problem.empty())
        visitor.RefuseField(name, problem);
}

}  // namespace

std::string AssetReference::OfMaterial(const std::shared_ptr<Material>& material) {
    if (!material)
        return {};
    // A material that fails this test is written by id even if it has an asset name, so the text
    // leads back to this very object.
    if (MaterialLibrary::IsCurrentAsset(*material))
        return material->AssetName();
    LiveMaterials().Remember(material);
    return std::string(kMaterialPrefix) + std::to_string(material->Id());
}

std::shared_ptr<Material> AssetReference::ToMaterial(std::string_view reference) {
    return FindLogged(reference, &AssetReference::FindMaterial);
}

std::shared_ptr<Material> AssetReference::FindMaterial(std::string_view reference, std::string* problem) {
    if (auto found = FindNoneOrLive(reference, kMaterialPrefix, LiveMaterials(), "material", problem))
        return *found;
    std::string why;
    std::shared_ptr<Material> material = MaterialLibrary::Load(reference, &why);
    if (!material && problem != nullptr)
        *problem = "material '" + std::string(reference) + "' cannot be loaded (" + why + ")";
    return material;
}

std::string AssetReference::OfMesh(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh)
        return {};
    // The name alone is not enough, since a mesh made in code may also be called "Cube". Only the
    // very object that Primitive returns is written by name.
    if (auto type = MeshBuilder::PrimitiveFromName(mesh->Name());
        type && MeshBuilder::Primitive(*type) == mesh) {
        return mesh->Name();
    }
    LiveMeshes().Remember(mesh);
    return std::string(kMeshPrefix) + std::to_string(mesh->Id());
}

std::shared_ptr<Mesh> AssetReference::ToMesh(std::string_view reference) {
    return FindLogged(reference, &AssetReference::FindMesh);
}

std::shared_ptr<Mesh> AssetReference::FindMesh(std::string_view reference, std::string* problem) {
    if (auto found = FindNoneOrLive(reference, kMeshPrefix, LiveMeshes(), "mesh", problem))
        return *found;
    if (auto type = MeshBuilder::PrimitiveFromName(reference))
        return MeshBuilder::Primitive(*type);
    if (problem != nullptr) {
        *problem = "mesh '" + std::string(reference) +
                   "' is not a built-in mesh (Cube, Sphere, Capsule, Cylinder, Cone, Plane, Quad)";
    }
    return nullptr;
}

void ReflectMaterial(FieldVisitor& visitor, std::string_view name, std::shared_ptr<Material>& material) {
    ReflectReference(visitor, name, material);
}

void ReflectMaterials(FieldVisitor& visitor, std::string_view name,
                      std::vector<std::shared_ptr<Material>>& materials) {
    std::vector<std::string> references;
    references.reserve(materials.size());
    for (const auto& material : materials)
        references.push_back(ReferenceOf(material));
    const std::vector<std::string> before = references;
    visitor.Field(name, references);
    if (references == before)
        return;
    std::vector<std::shared_ptr<Material>> resolved(references.size());
    for (size_t i = 0; i < references.size(); ++i) {
        std::string problem;
        Resolve(references[i], resolved[i], &problem);
        if (!problem.empty())
            visitor.RefuseField(std::string(name) + "[" + std::to_string(i) + "]", problem);
    }
    materials = std::move(resolved);
}

void ReflectMesh(FieldVisitor& visitor, std::string_view name, std::shared_ptr<Mesh>& mesh) {
    ReflectReference(visitor, name, mesh);
}

}  // namespace engine
