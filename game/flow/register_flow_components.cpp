/*
 * Registers the three flow component types, then has ListenToRacers hand the race's connector and
 * answers to RacerLinks, which needs no manager to exist yet.
 */
#include "game/flow/register_flow_components.h"

#include "engine/core/component_registry.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_object.h"
#include "game/flow/race_listeners.h"

namespace game {

void RegisterFlowComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameManager>();
    registry.Register<LevelManager>();
    registry.Register<LevelObject>();
    ListenToRacers();
}

}  // namespace game
