/*
 * Holds the level arithmetic shared by the audio implementations, and two that make no sound. The
 * setters clamp what they are given, store it and then call ApplyLevels, where an implementation
 * can read MusicLevel and EffectLevel. SilentAudio only hands out ids, while RecordingAudio logs
 * each play in a list whose index is the playing handle.
 */
#include "engine/platform/audio.h"

#include <algorithm>

namespace engine {

void Audio::SetMusicDuck(float level) {
    level = std::clamp(level, 0.0f, 1.0f);
    // Compared after clamping, so a duck of 1.5 when the level is already 1 changes nothing and
    // skips ApplyLevels.
    if (level == musicDuck)
        return;
    musicDuck = level;
    ApplyLevels();
}

void Audio::SetMix(const AudioMix& next) {
    mix = {std::clamp(next.effectsVolume, 0.0f, 1.0f), std::clamp(next.musicVolume, 0.0f, 1.0f), next.isMuted};
    ApplyLevels();
}

void Audio::SetPaused(bool paused) {
    if (paused == isPaused)
        return;
    isPaused = paused;
    ApplyLevels();
}

float Audio::MusicLevel() const {
    // A music volume of 0.6 ducked to 0.5 plays at 0.3.
    return mix.isMuted ? 0.0f : mix.musicVolume * musicDuck;
}

float Audio::EffectLevel(float volume) const {
    return mix.isMuted ? 0.0f : mix.effectsVolume * std::clamp(volume, 0.0f, 1.0f);
}

SoundId SilentAudio::Load(const std::filesystem::path& file) {
    // An id is the number of files known before it: 0, then 1. A known path keeps its old id.
    const auto [where, isNew] = ids.try_emplace(file, static_cast<SoundId>(ids.size()));
    return where->second;
}

PlayingId SilentAudio::Play(SoundId, const PlayOptions&) {
    return kNotPlaying;
}

SoundId RecordingAudio::Load(const std::filesystem::path& file) {
    // Files are told apart by stem alone, so the same name in two folders shares one id.
    const std::string name = file.stem().string();
    const auto known = std::find(names.begin(), names.end(), name);
    if (known != names.end())
        return static_cast<SoundId>(known - names.begin());
    names.push_back(name);
    return static_cast<SoundId>(names.size() - 1);
}

PlayingId RecordingAudio::Play(SoundId sound, const PlayOptions& options) {
    // A muted play is not recorded, so Count does not see it.
    if (sound < 0 || static_cast<size_t>(sound) >= names.size() || Mix().isMuted)
        return kNotPlaying;
    const auto playing = static_cast<PlayingId>(plays.size());
    plays.push_back({names[static_cast<size_t>(sound)], options, playing, false});
    return playing;
}

void RecordingAudio::Adjust(PlayingId playing, float volume, float pan) {
    if (playing >= 0 && static_cast<size_t>(playing) < plays.size()) {
        plays[static_cast<size_t>(playing)].options.volume = volume;
        plays[static_cast<size_t>(playing)].options.pan = pan;
    }
}

void RecordingAudio::Stop(PlayingId playing) {
    if (playing >= 0 && static_cast<size_t>(playing) < plays.size())
        plays[static_cast<size_t>(playing)].isStopped = true;
}

void RecordingAudio::StopEffects() {
    for (Played& played : plays)
        played.isStopped = true;
}

void RecordingAudio::PlayMusic(SoundId sound) {
    // An unknown id leaves the current music name in place.
    if (sound >= 0 && static_cast<size_t>(sound) < names.size())
        music = names[static_cast<size_t>(sound)];
}

size_t RecordingAudio::Count(const std::string& sound) const {
    // Stopped plays count too, until Clear empties the list.
    return static_cast<size_t>(
        std::count_if(plays.begin(), plays.end(), [&sound](const Played& played) { return played.sound == sound; }));
}

}  // namespace engine
