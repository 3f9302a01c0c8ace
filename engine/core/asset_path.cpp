#include "engine/core/asset_path.h"

#include <algorithm>
#include <system_error>

namespace engine {
namespace {

std::optional<std::filesystem::path> Refuse(AssetPathProblem reason, AssetPathProblem* problem) {
    if (problem)
        *problem = reason;
    return std::nullopt;
}

}  // namespace

bool IsInsideFolder(const std::filesystem::path& candidate, const std::filesystem::path& folder) {
    auto [folderEnd, candidateAt] =
        std::mismatch(folder.begin(), folder.end(), candidate.begin(), candidate.end());
    // A trailing separator makes an empty last element of `folder`; it matches anything.
    return folderEnd == folder.end() || (std::next(folderEnd) == folder.end() && folderEnd->empty());
}

std::optional<std::filesystem::path> ResolveAssetPath(const std::filesystem::path& root,
                                                      std::string_view relative, AssetPathProblem* problem) {
    if (relative.empty() || relative.find('\0') != std::string_view::npos)
        return Refuse(AssetPathProblem::NotAName, problem);
    const std::filesystem::path reference(relative);
    // Caught before touching the disk, so the refusal does not depend on what exists outside.
    const std::filesystem::path normal = reference.lexically_normal();
    if (reference.has_root_path() || (!normal.empty() && *normal.begin() == ".."))
        return Refuse(AssetPathProblem::LeavesFolder, problem);

    std::error_code ec;
    const std::filesystem::path canonicalRoot = std::filesystem::canonical(root, ec);
    if (ec)
        return Refuse(AssetPathProblem::Unresolved, problem);
    // Symlinks are followed here; the lexical check above cannot see them.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(canonicalRoot / reference, ec);
    if (ec)
        return Refuse(AssetPathProblem::Unresolved, problem);
    // weakly_canonical keeps a trailing separator ("levels/"); the folder it names is the same.
    if (!resolved.has_filename())
        resolved = resolved.parent_path();
    if (!IsInsideFolder(resolved, canonicalRoot))
        return Refuse(AssetPathProblem::LeavesFolder, problem);
    if (problem)
        *problem = AssetPathProblem::None;
    return resolved;
}

bool IsExistingNonFolder(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::file_type type = std::filesystem::status(file, ec).type();
    return !ec && type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::directory;
}

std::string_view DescribeAssetPathProblem(AssetPathProblem problem) {
    switch (problem) {
        case AssetPathProblem::None:
            return "is fine";
        case AssetPathProblem::NotAName:
            return "is not a file name";
        case AssetPathProblem::LeavesFolder:
            return "leaves the assets folder";
        case AssetPathProblem::Unresolved:
            return "cannot be resolved";
    }
    return "cannot be resolved";
}

}  // namespace engine
