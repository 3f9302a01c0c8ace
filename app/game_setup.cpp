/*
 * Passes one component registry through the flow, racers, watcher, presentation and audio folders
 * in turn, so that each adds its own types and a scene file can then name them.
 */
#include "app/game_setup.h"

#include "game/audio/register_audio_components.h"
#include "game/flow/register_flow_components.h"
#include "game/presentation/register_presentation_components.h"
#include "game/racers/register_racers_components.h"
#include "game/watcher/register_watcher_components.h"

namespace app {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    game::RegisterFlowComponents(registry);
    game::RegisterRacersComponents(registry);
    game::RegisterWatcherComponents(registry);
    game::RegisterPresentationComponents(registry);
    game::RegisterAudioComponents(registry);
}

}  // namespace app
