/*
 * Converts between an AudioMix and three stored settings, clamping both volumes when reading as
 * well as when saving.
 */
#include "engine/platform/audio_settings.h"

#include <algorithm>

namespace engine {

AudioMix ReadAudioMix(const SettingsStore& settings) {
    // A fresh AudioMix supplies the fallback volumes, so a default changed there carries over
    // here.
    const AudioMix defaults;
    AudioMix mix;
    mix.effectsVolume = std::clamp(settings.GetFloat(kEffectsVolumeKey, defaults.effectsVolume), 0.0f, 1.0f);
    mix.musicVolume = std::clamp(settings.GetFloat(kMusicVolumeKey, defaults.musicVolume), 0.0f, 1.0f);
    // Any stored number other than 0 means muted.
    mix.isMuted = settings.GetInt(kSoundMutedKey, 0) != 0;
    return mix;
}

void SaveAudioMix(SettingsStore& settings, const AudioMix& mix) {
    settings.SetFloat(kEffectsVolumeKey, std::clamp(mix.effectsVolume, 0.0f, 1.0f));
    settings.SetFloat(kMusicVolumeKey, std::clamp(mix.musicVolume, 0.0f, 1.0f));
    settings.SetInt(kSoundMutedKey, mix.isMuted ? 1 : 0);
}

}  // namespace engine
