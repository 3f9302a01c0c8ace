#pragma once
// Which version of the game's levels a run played: the scene file and every template file it places,
// each with a hash of its bytes, so a replay recorded before a level was changed is told apart from one
// that still plays the same race.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/replay_file.h"

namespace app {

// The scene (`scene` relative to `assetsDirectory`) first, then the templates it names, in the order it
// names them; nullopt with `problem` when one cannot be read.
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
