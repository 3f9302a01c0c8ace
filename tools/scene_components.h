#pragma once
// Every component type the game's scene and level files name, for tools that load them outside the game
// (the level validator). The game registers the same types when it starts.

namespace engine {
class ComponentRegistry;
}

namespace tools {

void RegisterSceneComponents(engine::ComponentRegistry& registry);

}  // namespace tools
