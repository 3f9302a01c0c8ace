#pragma once
// Makes the game flow's component types known to scene files.

namespace engine {
class ComponentRegistry;
}

namespace game {

// GameManager, LevelManager, LevelObject; and the race listens to its racers from now on.
void RegisterFlowComponents(engine::ComponentRegistry& registry);

}  // namespace game
