/*
 * Turns a resource name into a file below the root folder, then reads it as text or parses it as
 * JSON. LoadText and LoadJson both go through Read, which calls Resolve first, so the folder check
 * comes before the file is read. The step that fails reports its own line, and the callers above
 * it just pass on nullopt. A path cache is optional and, when present, is asked before the disk
 * lookup.
 */
#include "engine/core/resources.h"

#include "engine/core/asset_path.h"
#include "engine/core/asset_path_cache.h"
#include "engine/core/json_document.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Logs the line, or hands it to the caller who asked for it.
void Report(std::string line, std::string* problem) {
    if (problem != nullptr) {
        *problem = std::move(line);
    } else {
        Log::Error(line);
    }
}

// How one lookup ended. Only Missing lets Resolve try a second name; the two refusals end the
// search with a line of their own.
enum class Lookup : int32_t { Found = 0, Missing = 1, Outside = 2, NotAName = 3 };

}  // namespace

// The cache is held as a plain pointer, so it must outlive this object.
Resources::Resources(std::filesystem::path resourcesRoot, FileKind fileKind, AssetPathCache* pathCache)
    : root(std::move(resourcesRoot)), kind(fileKind), paths(pathCache) {}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view name, std::string* problem) const {
    // The `problem` inside is the path check's own enum and hides the caller's string of that
    // name.
    auto lookUp = [&](std::string_view candidateName, std::filesystem::path* found) {
        AssetPathProblem problem = AssetPathProblem::None;
        std::optional<std::filesystem::path> resolved = paths != nullptr
                                                            ? paths->Resolve(root, candidateName, &problem)
                                                            : ResolveAssetPath(root, candidateName, &problem);
        switch (problem) {
            case AssetPathProblem::None:
                break;
            case AssetPathProblem::NotAName:
                return Lookup::NotAName;
            case AssetPathProblem::LeavesFolder:
                return Lookup::Outside;
            case AssetPathProblem::Unresolved:
                return Lookup::Missing;
        }
        // The folder itself ("." or "sub/..") is inside but is no resource, nor is any folder. Other things
        // that are not regular files (a FIFO, a device) are left to the reader, whose line says what they
        // are.
        if (paths != nullptr ? !paths->IsExistingNonFolder(*resolved) : !IsExistingNonFolder(*resolved))
            return Lookup::Missing;
        *found = std::move(*resolved);
        return Lookup::Found;
    };

    if (paths != nullptr) {
        // Asked with the name as the caller wrote it, so a name found through the .json fallback
        // hits here too.
        if (std::optional<std::filesystem::path> kept = paths->KeptResource(root, name))
            return kept;
    }
    std::filesystem::path found;
    Lookup result = lookUp(name, &found);
    // Only a missing file gets the second try: "cars" becomes "cars.json", but "cars.txt" is left
    // alone. A dot in the last part counts as an extension, so "track.v2" is not retried either.
    if (result == Lookup::Missing && !std::filesystem::path(name).has_extension())
        result = lookUp(std::string(name) + ".json", &found);
    switch (result) {
        case Lookup::Found:
            if (paths != nullptr)
                paths->KeepResource(root, name, found);
            return found;
        case Lookup::Outside:
            Report("Resource name '" + std::string(name) + "' leaves the resources folder; refused", problem);
            return std::nullopt;
        case Lookup::NotAName:
            Report("Resource name '" + std::string(name) + "' is not a file name; refused", problem);
            return std::nullopt;
        case Lookup::Missing:
            break;
    }
    Report("Resource '" + std::string(name) + "' not found in " + root.string(), problem);
    return std::nullopt;
}

std::optional<std::string> Resources::Read(std::string_view name, std::filesystem::path* file,
                                           std::string* problem) const {
    std::optional<std::filesystem::path> resolved = Resolve(name, problem);
    // Resolve has already reported the failure; a second line here would overwrite the caller's
    // `problem`.
    if (!resolved)
        return std::nullopt;
    std::string reason;
    std::optional<std::string> text = ReadRegularFile(*resolved, kind, &reason);
    // The report needs the path, so it is moved into `file` only afterwards.
    if (!text)
        Report("Resource file " + resolved->string() + ": " + reason, problem);
    *file = std::move(*resolved);
    return text;
}

std::optional<std::string> Resources::LoadText(std::string_view name, std::string* problem) const {
    std::filesystem::path file;
    return Read(name, &file, problem);
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view name, std::string* problem) const {
    std::filesystem::path file;
    std::optional<std::string> text = Read(name, &file, problem);
    if (!text)
        return std::nullopt;
    std::string reason;
    std::optional<nlohmann::json> document = ParseJson(*text, &reason);
    if (!document)
        Report("Resource file " + file.string() + ": " + reason, problem);
    return document;
}

}  // namespace engine
