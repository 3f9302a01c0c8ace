#pragma once
// Checks the level files of an assets folder before anyone plays them. Each file is read as the loader
// reads it (a JSON error gives its line and column) and searched for references left pointing into
// another level; the main scene must list every level file (as an instance and in its LevelManager) and
// every file it lists must be there. Then the main scene is loaded as the game loads it, pieces and
// references and all, and each level it placed is checked as loaded (level_layout_check.h): the wiring a
// race needs, the racers and the spawn point on the ground, between the walls and before the finish, and
// the watcher's rays reaching the start line.

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// One line per problem, "<file>: <object path>: <problem and what to change>", files in name order; empty
// when every level under `assetsDirectory`/levels is sound. No levels folder, or one without a level file,
// is a problem too ("levels: (folder): ..."): there would be nothing to play. The main scene's own load
// errors are given as the loader words them, files named from the assets folder.
std::vector<std::string> ValidateLevels(const std::filesystem::path& assetsDirectory);

}  // namespace tools
