/*
 * Hands the racers' component types to the registry by class; a further type needs its own
 * Register call here.
 */
#include "game/racers/register_racers_components.h"

#include "engine/core/component_registry.h"
#include "game/racers/ai.h"
#include "game/racers/grass.h"
#include "game/racers/player.h"
#include "game/racers/pushable.h"

namespace game {

void RegisterRacersComponents(engine::ComponentRegistry& registry) {
    registry.Register<Player>();
    registry.Register<AI>();
    registry.Register<Pushable>();
    registry.Register<Grass>();
}

}  // namespace game
