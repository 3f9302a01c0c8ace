#pragma once
// The checks of one level as the game loaded it (templates expanded, references followed): the wiring a
// race needs, where the racers and the spawn point stand (on the ground, between the track's walls, before
// the finish), and whether the watcher's rays, cast at racer height, can reach the start line for at least
// one look set. Geometry comes from the level's box colliders, so nothing is simulated.

#include <string>
#include <vector>

namespace engine {
class GameObject;
class ProjectSettings;
}

namespace tools {

// Appends one line per problem, "<file>: <object path>: <problem and what to change>".
void CheckLoadedLevel(const engine::GameObject& level, const engine::ProjectSettings& project, const std::string& file,
                      std::vector<std::string>& lines);

}  // namespace tools
