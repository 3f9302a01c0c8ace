#include "app/level_version.h"

#include <cstdio>
#include <system_error>

#include "app/engine_setup.h"
#include "engine/core/files_read.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace app {
namespace {

std::string HashText(uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// What the race is made of: scenes and templates, and the animation controllers whose events the racers
// and the watcher act on. Materials and textures only change the look, and the library shares them
// between the runtimes of a process, so whether a load reads one depends on what else is alive.
bool ShapesTheRace(engine::FileKind kind) {
    return kind == engine::FileKind::Scene || kind == engine::FileKind::AnimationController;
}

// `file` relative to the assets folder, as a replay names it; empty when it lies outside.
std::string InsideAssets(const std::filesystem::path& file, const std::filesystem::path& assetsDirectory) {
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(assetsDirectory, error);
    const std::filesystem::path path = std::filesystem::weakly_canonical(file, error);
    const std::filesystem::path relative = path.lexically_relative(root);
    if (error || relative.empty() || *relative.begin() == "..")
        return {};
    return relative.generic_string();
}

}  // namespace

std::optional<std::vector<ReplayFileVersion>> LevelFileVersions(const std::filesystem::path& assetsDirectory,
                                                                const std::string& scene,
                                                                std::string& problem) {
    // The loader says what it read: the scene is loaded into a runtime of its own, which plays no frame.
    engine::LogCapture log;
    engine::RuntimeOptions options;
    options.assetsDirectory = assetsDirectory;
    engine::Runtime runtime(options);
    auto& record = runtime.AddSystem<engine::FilesRead>();
    const auto firstError = [&log](const std::string& otherwise) {
        const std::vector<std::string> errors = log.Errors();
        return errors.empty() ? otherwise : errors.front();
    };
    if (runtime.Project().HasLoadFailed()) {
        problem = firstError("the project settings of " + assetsDirectory.string() + " cannot be read");
        return std::nullopt;
    }
    RegisterAllComponents(runtime.Components());
    InstallSystems(runtime, {.writesAnalyticsFile = false});
    if (!runtime.LoadScene(assetsDirectory / scene)) {
        problem = firstError((assetsDirectory / scene).string() + ": cannot be loaded");
        return std::nullopt;
    }
    std::vector<ReplayFileVersion> versions;
    for (const engine::FileRead& read : record.Files()) {
        if (!ShapesTheRace(read.kind))
            continue;
        if (std::string path = InsideAssets(read.file, assetsDirectory); !path.empty())
            versions.push_back({std::move(path), HashText(read.hash)});
    }
    if (versions.empty() ||
        versions.front().path != std::filesystem::path(scene).lexically_normal().generic_string()) {
        problem = (assetsDirectory / scene).string() + ": the scene is not inside the assets folder";
        return std::nullopt;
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
