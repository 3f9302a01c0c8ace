#pragma once
// Where an asset reference written in a data file points. Every reference from a file (an animator's
// controller, a material name, a resource name) goes through ResolveAssetPath, so that no file can make
// the game read outside its assets folder: not by an absolute path, not by "..", not by a symlink.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class AssetPathProblem : int32_t {
    None = 0,
    NotAName = 1,      // empty, or holds a NUL byte
    LeavesFolder = 2,  // absolute, climbs out with "..", or a symlink on the way points outside
    Unresolved = 3,    // the folder is missing, or the system cannot follow the path (a symlink loop)
};

// The canonical path `relative` names under `root` (symlinks followed; the file itself need not exist),
// which is `root` itself or lies inside it; nullopt, with the reason in `problem` (when given), otherwise.
// Nothing is logged: the caller's error line says which reference in which file was refused.
std::optional<std::filesystem::path> ResolveAssetPath(const std::filesystem::path& root,
                                                      std::string_view relative,
                                                      AssetPathProblem* problem = nullptr);

// Whether `file` exists and is something other than a folder (symlinks followed).
bool IsExistingNonFolder(const std::filesystem::path& file);

// "is not a file name", "leaves the assets folder", "cannot be resolved": for "<reference> <text>" lines.
std::string_view DescribeAssetPathProblem(AssetPathProblem problem);

// Component-wise, so that /assets-old is not taken to lie inside /assets. Both paths are compared as given.
bool IsInsideFolder(const std::filesystem::path& candidate, const std::filesystem::path& folder);

}  // namespace engine
