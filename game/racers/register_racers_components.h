#pragma once
// Makes the racers' component types known to scene files.

namespace engine {
class ComponentRegistry;
}

namespace game {

// Player, AI, Pushable, Grass.
void RegisterRacersComponents(engine::ComponentRegistry& registry);

}  // namespace game
