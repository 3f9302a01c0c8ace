/*
 * Registers the RaceAudio component type, then calls ListenForSound, so a single call covers both
 * steps.
 */
#include "game/audio/register_audio_components.h"

#include "engine/core/component_registry.h"
#include "game/audio/audio_listeners.h"
#include "game/audio/race_audio.h"

namespace game {

void RegisterAudioComponents(engine::ComponentRegistry& registry) {
    registry.Register<RaceAudio>();
    ListenForSound();
}

}  // namespace game
