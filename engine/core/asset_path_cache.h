#pragma once
// Asset references resolved once for the life of a runtime. Resolving walks the file system (the folder
// and every symlink on the way), and a level change resolves the same few hundred references again; so
// each reference that resolved is kept with its canonical file. A refusal is not kept: it is asked again
// (and logged again) each time, and a file made while the game runs is found when it appears.
//
// One runtime's, used on the thread that runs it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/asset_path.h"

namespace engine {

class AssetPathCache {
public:
    // ResolveAssetPath(root, relative, problem), from the file system on the first success only.
    std::optional<std::filesystem::path> Resolve(const std::filesystem::path& root, std::string_view relative,
                                                 AssetPathProblem* problem = nullptr);
    // Whether `file` (a path Resolve gave) is a regular file or something else that exists, other than a
    // folder; kept once it is.
    bool IsExistingNonFolder(const std::filesystem::path& file);

    // The file a folder's lookup found for a resource name (after trying the name with ".json"), kept so
    // that a name found once is not tried again on the disk in every spelling; nullopt when not kept.
    std::optional<std::filesystem::path> KeptResource(const std::filesystem::path& folder,
                                                      std::string_view name) const;
    void KeepResource(const std::filesystem::path& folder, std::string_view name,
                      const std::filesystem::path& file);

    // Lookups that were not kept and went to the resolver and the file system: what a level change after
    // the first load should not add to.
    int64_t FileSystemLookups() const { return fileSystemLookups; }

private:
    std::unordered_map<std::string, std::filesystem::path> resolved;
    std::unordered_set<std::string> existing;
    std::unordered_map<std::string, std::filesystem::path> resources;
    int64_t fileSystemLookups = 0;
};

}  // namespace engine
