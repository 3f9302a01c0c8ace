/*
 * Loads materials from JSON files and shares each one across the process while it is in use. A
 * load resolves the name to a file, looks that file up in a table of weak references and, on a
 * miss, reads the JSON, has Parse build the material, stamps it with its asset name and file, and
 * records it. Parse hands each property to ReadProperty; a shape problem found on the way is
 * thrown as ParseFailure and becomes one message and a null result, so no half-read material gets
 * out.
 */
#include "engine/render/material_library.h"

#include <algorithm>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/asset_path_cache.h"
#include "engine/core/json_numbers.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/render/color_utility.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Canonical file -> the material loaded from it, while something holds it. Shared by every runtime and
// thread; a loaded material is never changed (renderers change their own instances), so only the table
// needs the lock.
std::map<std::string, std::weak_ptr<Material>>& Cache() {
    static std::map<std::string, std::weak_ptr<Material>> cache;
    return cache;
}

// The mutex is not recursive: a thread holding it must not enter Load or IsCurrentAsset. Load
// calls Runtime's NoteLoaded with it held, so the rule binds that call too.
std::mutex& CacheLock() {
    static std::mutex lock;
    return lock;
}

// With no current runtime, the directory set at build time by the macro is used, so loading by
// name works then as well.
std::filesystem::path CurrentAssetsDirectory() {
    return Runtime::HasCurrent() ? Runtime::Current().Options().assetsDirectory
                                 : std::filesystem::path(STONESPRINT_ASSETS_DIR);
}

// Carries a message from the readers up to Parse. It does not derive from std::exception, so a
// handler for that type would miss it.
struct ParseFailure {
    std::string problem;
};

// Being noreturn, it lets callers go on without an else: ReadFloat dereferences its optional right
// after the check.
[[noreturn]] void Fail(std::string problem) {
    throw ParseFailure{std::move(problem)};
}

float ReadFloat(const json& node, const std::string& where) {
    std::string problem;
    const std::optional<float> number = ReadJsonFloat(node, where, &problem);
    if (!number)
        Fail(problem);
    return *number;
}

glm::vec2 ReadVector2(const json& node, const std::string& where) {
    if (!node.is_array() || node.size() != 2 || !node[0].is_number() || !node[1].is_number()) {
        Fail(where + " must be a list of 2 numbers");
    }
    return {ReadFloat(node[0], where + "[0]"), ReadFloat(node[1], where + "[1]")};
}

// The JSON kind decides the property's kind: 0.5 is a float, "#FF0000" or [1, 0, 0] a colour, an
// object a texture. A bare text is taken as a colour, so an image name must sit in an object.
void ReadProperty(Material& material, const std::string& key, const json& value) {
    const std::string where = "property '" + key + "'";
    if (value.is_number()) {
        material.SetFloat(key, ReadFloat(value, where));
    } else if (value.is_string()) {
        glm::vec4 color;
        if (!ColorUtility::TryParseHtmlString(value.get<std::string>(), color)) {
            Fail(where + ": \"" + value.get<std::string>() +
                 "\" is not a colour (\"#RRGGBB\", \"#RRGGBBAA\" or a name)");
        }
        material.SetColor(key, color);
    } else if (value.is_array()) {
        // Must come before the loop below, which writes color[i]: a vec4 has only the indices 0 to
        // 3.
        if ((value.size() != 3 && value.size() != 4) ||
            !std::all_of(value.begin(), value.end(), [](const json& part) { return part.is_number(); })) {
            Fail(where + ": a colour list needs 3 or 4 numbers");
        }
        // Starting from ones gives a list of three alpha 1: [0.2, 0.4, 0.6] becomes (0.2, 0.4,
        // 0.6, 1). Values outside 0 to 1 are not clamped here.
        glm::vec4 color{1.0f};
        for (size_t i = 0; i < value.size(); ++i)
            color[static_cast<glm::length_t>(i)] = ReadFloat(value[i], where + "[" + std::to_string(i) + "]");
        material.SetColor(key, color);
    } else if (value.is_object()) {
        const int32_t id = Material::PropertyToId(key);
        // Creates the texture entry even for an empty object, which then has no image, scale (1,
        // 1) and offset (0, 0).
        material.SetTexture(id, "");
        for (const auto& [field, part] : value.items()) {
            if (field == "texture") {
                if (!part.is_string())
                    Fail(where + ": \"texture\" must be a text");
                material.SetTexture(id, part.get<std::string>());
            } else if (field == "scale") {
                material.SetTextureScale(id, ReadVector2(part, where + " \"scale\""));
            } else if (field == "offset") {
                material.SetTextureOffset(id, ReadVector2(part, where + " \"offset\""));
            } else {
                Fail(where + ": unknown field '" + field +
                     "' (a texture has \"texture\", \"scale\" and \"offset\")");
            }
        }
    } else {
        Fail(where + ": expected a number, a colour or a texture object");
    }
}

}  // namespace

// The result has no tie to the table: assetName and assetFile stay empty until Load sets them. A
// failure goes to `problem` when given, otherwise to the log, not to both.
std::shared_ptr<Material> MaterialLibrary::Parse(const json& document, std::string name,
                                                 const std::string& sourceName, std::string* problem) {
    const auto report = [problem](std::string line) {
        if (problem != nullptr) {
            *problem = std::move(line);
        } else {
            Log::Error(line);
        }
    };
    // Starts with the default shader "Standard", so an empty object is a valid material without
    // properties.
    auto material = std::make_shared<Material>(std::move(name));
    try {
        if (!document.is_object())
            Fail("expected an object with \"shader\" and \"properties\"");
        for (const auto& [key, value] : document.items()) {
            if (key == "shader") {
                if (!value.is_string())
                    Fail("\"shader\" must be a text");
                material->SetShader(value.get<std::string>());
            } else if (key == "properties") {
                if (!value.is_object())
                    Fail("\"properties\" must be an object of named values");
                // nlohmann::json keeps object keys sorted, so properties are added in the order of
                // their names, not that of the file.
                for (const auto& [property, propertyValue] : value.items()) {
                    // A property is found by its name; one without a name could never be read or set.
                    if (property.empty())
                        Fail("a property needs a name");
                    ReadProperty(*material, property, propertyValue);
                }
            } else {
                // Refusing the whole file brings a misspelt field to notice, where skipping it
                // would quietly leave the defaults.
                Fail("unknown field '" + key + "'");
            }
        }
    } catch (const ParseFailure& failure) {
        report("Material file " + sourceName + ": " + failure.problem);
        return nullptr;
    } catch (const json::exception& failure) {
        // The checks above should catch every shape problem; this is the last line of defence.
        report("Material file " + sourceName + ": unreadable material (" + std::string(failure.what()) + ")");
        return nullptr;
    }
    return material;
}

std::shared_ptr<Material> MaterialLibrary::Load(std::string_view name, std::string* problem) {
    return Load(CurrentAssetsDirectory(), name, problem);
}

std::shared_ptr<Material> MaterialLibrary::Load(const std::filesystem::path& assetsDirectory,
                                                std::string_view name, std::string* problem) {
    // The current runtime keeps the names it resolved, so a level's next clone finds its materials without
    // the disk.
    AssetPathCache* paths = Runtime::HasCurrent() ? &Runtime::Current().AssetPaths() : nullptr;
    const Resources folder(assetsDirectory / "materials", FileKind::Material, paths);
    const std::optional<std::filesystem::path> file = folder.Resolve(name, problem);
    if (!file)
        return nullptr;
    // Held through the parse, so two threads loading one file get the very same material.
    const std::lock_guard guard(CacheLock());
    auto& cache = Cache();
    // The resolved path is the key, not the name asked for, so different spellings that resolve to
    // one path share a material.
    const std::string key = file->string();
    // An entry can outlive its material. lock() tests and takes a strong reference in one step, so
    // the material cannot be released in between; when it gives null, the load goes on and
    // replaces the entry.
    if (auto found = cache.find(key); found != cache.end()) {
        if (auto alive = found->second.lock())
            return alive;
    }
    // A failure here or in Parse records nothing, so the next request tries the file again.
    const std::optional<json> document = folder.LoadJson(name, problem);
    if (!document)
        return nullptr;
    std::string assetName(name);
    // "stone.json" has 10 characters and is cut to 5, giving "stone". The size test keeps a bare
    // ".json" from becoming empty, which would mark the material as made in code.
    if (assetName.size() > 5 && assetName.ends_with(".json"))
        assetName.resize(assetName.size() - 5);
    auto material = Parse(*document, assetName, key, problem);
    if (!material)
        return nullptr;
    material->assetName = std::move(assetName);
    material->assetFile = key;
    // Parse's setters raised the version; this puts a loaded material back to 0, where a newly
    // constructed one starts.
    material->version = 0;
    cache[key] = material;
    // The runtime holds it past its level changes: the next level finds it without the disk.
    if (Runtime::HasCurrent())
        Runtime::Current().NoteLoaded(material);
    // Entries of released materials are dropped now and then, so the table stays as small as what is in use.
    if (cache.size() > 64)
        std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    return material;
}

// Compares addresses, not contents: only the very object the table holds for its file counts.
// Materials made in code and copies have no file and stop at the first test.
bool MaterialLibrary::IsCurrentAsset(const Material& material) {
    if (material.assetFile.empty())
        return false;
    const std::lock_guard guard(CacheLock());
    const auto& cache = Cache();
    auto found = cache.find(material.assetFile);
    if (found == cache.end())
        return false;
    // An expired entry gives null, which cannot equal the address of a living material.
    auto alive = found->second.lock();
    return alive.get() == &material;
}

}  // namespace engine
