/*
 * Answers repeated path questions from hash tables and goes to the file system only for what is
 * not in them. Resolve and IsExistingNonFolder fill their own tables on success, while the
 * resource table holds just what callers hand to KeepResource. No method drops an entry, so a kept
 * answer stays even if the disk changes.
 */
#include "engine/core/asset_path_cache.h"

namespace engine {

namespace {

// NUL cannot be in a folder's name, so the key is never ambiguous; a name with NUL is refused before use.
std::string KeyOf(const std::filesystem::path& root, std::string_view relative) {
    // Without the separator, "/a" with "bc" and "/ab" with "c" would share one key.
    std::string key = root.native();
    key += '\0';
    key += relative;
    return key;
}

}  // namespace

std::optional<std::filesystem::path> AssetPathCache::Resolve(const std::filesystem::path& root,
                                                             std::string_view relative,
                                                             AssetPathProblem* problem) {
    std::string key = KeyOf(root, relative);
    if (auto found = resolved.find(key); found != resolved.end()) {
        // The resolver is not run on a hit, so an earlier refusal left in `problem` has to be
        // cleared here.
        if (problem)
            *problem = AssetPathProblem::None;
        return found->second;
    }
    ++fileSystemLookups;
    std::optional<std::filesystem::path> file = ResolveAssetPath(root, relative, problem);
    if (file)
        resolved.emplace(std::move(key), *file);
    return file;
}

bool AssetPathCache::IsExistingNonFolder(const std::filesystem::path& file) {
    if (existing.contains(file.native()))
        return true;
    ++fileSystemLookups;
    // The engine:: prefix is needed: the bare name would find this method and recurse.
    const bool isThere = engine::IsExistingNonFolder(file);
    if (isThere)
        existing.insert(file.native());
    return isThere;
}

std::optional<std::filesystem::path> AssetPathCache::KeptResource(const std::filesystem::path& folder,
                                                                  std::string_view name) const {
    auto found = resources.find(KeyOf(folder, name));
    if (found == resources.end())
        return std::nullopt;
    return found->second;
}

void AssetPathCache::KeepResource(const std::filesystem::path& folder, std::string_view name,
                                  const std::filesystem::path& file) {
    resources.insert_or_assign(KeyOf(folder, name), file);
}

}  // namespace engine
