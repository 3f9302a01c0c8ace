#pragma once
// Checks the level files of an assets folder before anyone plays them: what a level needs for a race to
// start and end (a spawn point, a finish line with a "Finish" trigger, a watcher with look sets whose
// rays can see the racers, computer racers tagged "AI", a finish ahead of the start along +z). Works on
// the files alone, so a broken level is named without loading the game.

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// One line per problem, "<file>: <object path>: <problem>", files in name order; empty when every level
// under `assetsDirectory`/levels is sound. Files are read as the scene loader reads them (regular files
// of bounded size only). No levels folder, or one without a level file, is a problem too ("levels:
// (folder): ..."): there would be nothing to play.
std::vector<std::string> ValidateLevels(const std::filesystem::path& assetsDirectory);

}  // namespace tools
