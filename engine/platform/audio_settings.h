#pragma once
// The player's sound settings as the settings store keeps them: "effects_volume" and "music_volume" (0 to
// 1) and "sound_muted" (0 or 1). Read at start, written by the sound button and the debug panel's sliders.

#include "engine/core/settings_store.h"
#include "engine/platform/audio.h"

namespace engine {

inline constexpr const char* kEffectsVolumeKey = "effects_volume";
inline constexpr const char* kMusicVolumeKey = "music_volume";
inline constexpr const char* kSoundMutedKey = "sound_muted";

// The stored mix; a missing key reads as the default, a value out of range as the nearest end.
AudioMix ReadAudioMix(const SettingsStore& settings);
void SaveAudioMix(SettingsStore& settings, const AudioMix& mix);

}  // namespace engine
