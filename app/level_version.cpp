#include "app/level_version.h"

#include <cstdint>
#include <cstdio>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_file.h"
#include "engine/core/json_document.h"
#include "engine/core/scene_file.h"

namespace app {
namespace {

// FNV-1a, 64 bits: not a defence against anyone, only a cheap way to see that bytes changed.
std::string HashOf(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (const char byte : bytes) {
        hash ^= static_cast<uint8_t>(byte);
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Every "template" text in the tree, in document order, without recursion (scenes nest deeply).
std::vector<std::string> TemplatesOf(const nlohmann::json& document) {
    std::vector<std::string> found;
    std::vector<const nlohmann::json*> pending{&document};
    while (!pending.empty()) {
        const nlohmann::json* node = pending.back();
        pending.pop_back();
        if (node->is_object()) {
            const auto named = node->find("template");
            if (named != node->end() && named->is_string())
                found.push_back(named->get<std::string>());
        }
        if (node->is_structured()) {
            // Backwards onto the stack, so the first child is looked at first.
            std::vector<const nlohmann::json*> children;
            for (const auto& child : *node)
                children.push_back(&child);
            for (auto child = children.rbegin(); child != children.rend(); ++child)
                pending.push_back(*child);
        }
    }
    return found;
}

std::optional<std::string> Read(const std::filesystem::path& file, std::string& problem) {
    std::string reason;
    auto bytes = engine::ReadRegularFile(file, engine::FileKind::Scene, &reason);
    if (!bytes)
        problem = file.string() + ": " + reason;
    return bytes;
}

}  // namespace

std::optional<std::vector<ReplayFileVersion>> LevelFileVersions(const std::filesystem::path& assetsDirectory,
                                                                const std::string& scene,
                                                                std::string& problem) {
    const std::optional<std::string> sceneBytes = Read(assetsDirectory / scene, problem);
    if (!sceneBytes)
        return std::nullopt;
    std::vector<ReplayFileVersion> versions{{scene, HashOf(*sceneBytes)}};
    std::string error;
    const std::optional<nlohmann::json> document =
        engine::ParseJson(*sceneBytes, &error, engine::kMaxSceneJsonDepth);
    if (!document) {
        problem = (assetsDirectory / scene).string() + ": " + error;
        return std::nullopt;
    }
    std::set<std::string> seen;
    for (const std::string& name : TemplatesOf(*document)) {
        if (!seen.insert(name).second)
            continue;
        const std::optional<std::string> bytes = Read(assetsDirectory / name, problem);
        if (!bytes)
            return std::nullopt;
        versions.push_back({name, HashOf(*bytes)});
    }
    return versions;
}

std::string DescribeVersionDifference(const std::vector<ReplayFileVersion>& recorded,
                                      const std::vector<ReplayFileVersion>& shipped) {
    for (const ReplayFileVersion& file : recorded) {
        bool isShipped = false;
        for (const ReplayFileVersion& now : shipped) {
            if (now.path != file.path)
                continue;
            isShipped = true;
            if (now.hash != file.hash)
                return "recorded on another version of " + file.path + " than the one shipped";
        }
        if (!isShipped)
            return "recorded with " + file.path + ", which the shipped " + shipped.front().path +
                   " no longer places";
    }
    for (const ReplayFileVersion& now : shipped) {
        bool isRecorded = false;
        for (const ReplayFileVersion& file : recorded)
            isRecorded = isRecorded || file.path == now.path;
        if (!isRecorded)
            return "recorded before the shipped " + shipped.front().path + " placed " + now.path;
    }
    return {};
}

std::string CheckReplayLevels(const Replay& replay, const std::filesystem::path& assetsDirectory) {
    std::string problem;
    const auto shipped = LevelFileVersions(assetsDirectory, replay.header.scene, problem);
    if (!shipped)
        return problem;
    return DescribeVersionDifference(replay.header.files, *shipped);
}

}  // namespace app
