#pragma once
// Which version of the game's levels a run played: the scene file and every file its load read that makes
// the race (the level templates, templates inside them, animation controllers), each with a hash of its
// bytes, so a replay recorded before a level was changed is told apart from one that still plays the same
// race. The files are those the scene loader itself noted (engine/core/files_read.h), not found again.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/replay_file.h"

namespace app {

// The scene (`scene` relative to `assetsDirectory`) first, then every other such file in the order the
// load read it, each once; the scene is loaded into a runtime of its own that plays no frame. Nullopt
// with `problem` (the loader's one error line) when the scene cannot be loaded.
std::optional<std::vector<ReplayFileVersion>> LevelFileVersions(const std::filesystem::path& assetsDirectory,
                                                                const std::string& scene,
                                                                std::string& problem);

// Empty when `recorded` matches `shipped`; otherwise the first difference, naming the level:
// "recorded on another version of levels/level5.json than the one shipped".
std::string DescribeVersionDifference(const std::vector<ReplayFileVersion>& recorded,
                                      const std::vector<ReplayFileVersion>& shipped);

// Empty when `replay` was recorded on the levels of `assetsDirectory`; otherwise the one problem, as above
// (or why the shipped files cannot be read).
std::string CheckReplayLevels(const Replay& replay, const std::filesystem::path& assetsDirectory);

}  // namespace app
