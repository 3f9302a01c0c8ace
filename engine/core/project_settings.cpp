/*
 * Turns the project's JSON file into layer names and tags, then answers lookups between names,
 * layer numbers and mask bits. A load gathers its result in locals and assigns the members only
 * after the last check, so a refused file leaves the earlier settings in use. Two flags carry the
 * outcome from loading to IsReadyForGame: one is raised while a load runs and stays up if it
 * fails, the other stays set once any load has succeeded.
 */
#include "engine/core/project_settings.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_file.h"
#include "engine/core/json_document.h"
#include "engine/core/log.h"

namespace engine {

ProjectSettings::ProjectSettings() {
    layers[0] = "Default";
    tags = {"Untagged"};
}

bool ProjectSettings::LoadIfPresent(const std::filesystem::path& file) {
    std::error_code ec;
    // symlink_status: a dangling symlink is there, and a mistake worth its error line. Any other trouble
    // looking (a symlink loop on the way, no permission) is left to Load to report.
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) {
        // Clears an earlier failure but leaves hasFile and the names alone, so IsReadyForGame
        // still refuses an object that has never loaded a file.
        hasLoadFailed = false;
        return true;
    }
    return Load(file);
}

bool ProjectSettings::Load(const std::filesystem::path& file) {
    // Raised up front so that every early return below counts as a failure.
    hasLoadFailed = true;
    const auto fail = [&file](const std::string& problem) {
        Log::Error("Project settings " + file.string() + ": " + problem);
        return false;
    };
    std::string problem;
    const std::optional<std::string> text = ReadRegularFile(file, FileKind::ProjectSettings, &problem);
    if (!text)
        return fail(problem);
    const std::optional<nlohmann::json> parsed = ParseJson(*text, &problem);
    if (!parsed)
        return fail(problem);
    const nlohmann::json& document = *parsed;
    if (!document.is_object())
        return fail("expected an object");
    // Starts as 32 empty strings, and an empty string marks an undefined layer. A shorter list
    // therefore undefines the layers past its end, even if they had names before the load.
    std::array<std::string, kLayerCount> loadedLayers;
    std::vector<std::string> loadedTags = {"Untagged"};
    if (document.contains("layers")) {
        const auto& list = document.at("layers");
        if (!list.is_array() || list.size() > kLayerCount)
            return fail("\"layers\" must be a list of at most 32 names");
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i].is_string())
                return fail("layer " + std::to_string(i) + " must be a text");
            loadedLayers[i] = list[i].get<std::string>();
        }
    }
    // Covers both an absent list and one whose first entry is "".
    if (loadedLayers[0].empty())
        loadedLayers[0] = "Default";
    if (document.contains("tags")) {
        const auto& list = document.at("tags");
        if (!list.is_array())
            return fail("\"tags\" must be a list of names");
        for (const auto& tag : list) {
            if (!tag.is_string())
                return fail("every tag must be a text");
            // "Untagged" is already in front, so a file that lists it does not get it twice. Other
            // repeated tags are kept.
            if (tag.get<std::string>() != "Untagged")
                loadedTags.push_back(tag.get<std::string>());
        }
    }
    layers = loadedLayers;
    tags = loadedTags;
    hasLoadFailed = false;
    hasFile = true;
    return true;
}

bool ProjectSettings::IsReadyForGame(const std::filesystem::path& file) const {
    if (hasFile && !hasLoadFailed)
        return true;
    // A refused file has had its line; a missing one has not, and would show up only later as a scene's
    // first layer "not defined", with nothing pointing at the file.
    if (!hasLoadFailed)
        Log::Error("Project settings " + file.string() +
                   ": missing; the game's layers and tags are defined there");
    return false;
}

int32_t ProjectSettings::LayerFromName(std::string_view name) const {
    // Undefined layers hold empty strings, so without this test an empty name would match the
    // first of them.
    if (name.empty())
        return -1;
    // If two layers share a name, the lower number wins.
    for (int32_t i = 0; i < kLayerCount; ++i) {
        if (layers[static_cast<size_t>(i)] == name)
            return i;
    }
    return -1;
}

const std::string& ProjectSettings::LayerName(int32_t layer) const {
    // Static, so the reference returned for an out-of-range layer stays valid after the call.
    static const std::string none;
    return layer >= 0 && layer < kLayerCount ? layers[static_cast<size_t>(layer)] : none;
}

void ProjectSettings::SetLayerName(int32_t layer, std::string name) {
    if (layer >= 0 && layer < kLayerCount)
        layers[static_cast<size_t>(layer)] = std::move(name);
}

uint32_t ProjectSettings::MaskFromNames(const std::vector<std::string>& names) const {
    uint32_t mask = 0;
    for (const std::string& name : names) {
        const int32_t layer = LayerFromName(name);
        if (layer < 0) {
            Log::Error("Layer '" + name + "' is not defined in the project settings");
            continue;
        }
        // Layers 0 and 3 give 1 | 8 = 9. The shift is unsigned because layer 31 uses the top bit.
        mask |= 1u << static_cast<uint32_t>(layer);
    }
    return mask;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    for (const std::string& known : tags) {
        if (known == tag)
            return true;
    }
    return false;
}

void ProjectSettings::AddTag(std::string tag) {
    if (!HasTag(tag))
        tags.push_back(std::move(tag));
}

}  // namespace engine
