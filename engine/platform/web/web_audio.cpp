/*
 * Plays the game's sounds through a WebAudioOutput, translating the engine's sound ids into the
 * page's. Load fills a table indexed by SoundId, and Play and the music look the page's id up
 * there. Effects are started and forgotten, while the music keeps both the wanted track and its
 * current voice. ApplyLevels brings the page in line with the mix, the mute and the pause, and is
 * the one place where music starts.
 */
#include "engine/platform/web/web_audio.h"

#include <algorithm>
#include <optional>

#include "engine/audio/wav_file.h"
#include "engine/core/bounded_file.h"
#include "engine/core/log.h"

namespace engine {

WebAudio::WebAudio(std::unique_ptr<WebAudioOutput> pageOutput) : output(std::move(pageOutput)) {
    if (!output->IsAvailable())
        Log::Info("Sound is off: this browser has no Web Audio");
}

SoundId WebAudio::Load(const std::filesystem::path& file) {
    // A file that failed before is answered here as well, so it is read and reported only once.
    if (const auto known = ids.find(file); known != ids.end())
        return pageSounds[static_cast<size_t>(known->second)] != 0 ? known->second : kNoSound;
    const auto id = static_cast<SoundId>(pageSounds.size());
    // The id is the index of the entry pushed next, so the two containers must grow together. The
    // entry stays 0 on each early return below, which marks the sound as unplayable.
    ids.emplace(file, id);
    pageSounds.push_back(0);
    std::string problem;
    const std::optional<std::string> bytes = ReadRegularFile(file, FileKind::Resource, &problem);
    const std::optional<WavFormat> format = bytes ? ReadWavFormat(*bytes, &problem) : std::nullopt;
    if (!format) {
        Log::Error("Sound file " + file.string() + ": " + problem + "; the game plays on without it");
        return kNoSound;
    }
    // Asked only after the file was read and checked, so a bad file is reported even where there
    // is no sound.
    if (!output->IsAvailable())
        return kNoSound;
    const int32_t pageSound =
        output->AddSound(file.stem().string(), WavSamplesAs16(*bytes, *format), format->channels, format->sampleRate);
    if (pageSound <= 0) {
        Log::Error("Sound file " + file.string() + ": the browser would not take its samples; the game plays on "
                   "without it");
        return kNoSound;
    }
    pageSounds.back() = pageSound;
    return id;
}

int32_t WebAudio::PageSound(SoundId sound) const {
    if (sound < 0 || static_cast<size_t>(sound) >= pageSounds.size())
        return 0;
    return pageSounds[static_cast<size_t>(sound)];
}

PlayingId WebAudio::Play(SoundId sound, const PlayOptions& options) {
    const int32_t pageSound = PageSound(sound);
    // Muted, nothing is started, so nothing is mixed.
    if (pageSound == 0 || Mix().isMuted)
        return kNotPlaying;
    const int32_t voice = output->StartVoice(pageSound, AudioBus::Effects, std::clamp(options.volume, 0.0f, 1.0f),
                                             std::clamp(options.pan, -1.0f, 1.0f), options.loops);
    return voice > 0 ? static_cast<PlayingId>(voice) : kNotPlaying;
}

void WebAudio::Adjust(PlayingId playing, float volume, float pan) {
    // Effects and music draw their voice ids from the same output, so an id equal to the music's
    // voice is ignored here and in Stop.
    if (playing > 0 && static_cast<int32_t>(playing) != musicVoice)
        output->SetVoice(static_cast<int32_t>(playing), std::clamp(volume, 0.0f, 1.0f), std::clamp(pan, -1.0f, 1.0f));
}

void WebAudio::Stop(PlayingId playing) {
    if (playing > 0 && static_cast<int32_t>(playing) != musicVoice)
        output->StopVoice(static_cast<int32_t>(playing));
}

void WebAudio::StopEffects() {
    output->StopBus(AudioBus::Effects);
}

void WebAudio::PlayMusic(SoundId sound) {
    // Asking again for the current track lets it play on instead of starting it over.
    if (sound == music)
        return;
    StopMusicVoice();
    // Recorded before ApplyLevels, which starts the voice from it. While muted no voice starts,
    // but the track is remembered for the unmute.
    music = sound;
    ApplyLevels();
}

void WebAudio::StopMusic() {
    music = kNoSound;
    StopMusicVoice();
}

void WebAudio::StopMusicVoice() {
    if (musicVoice > 0)
        output->StopVoice(musicVoice);
    musicVoice = 0;
}

void WebAudio::ApplyLevels() {
    if (!output->IsAvailable())
        return;
    // The bus carries the level of an effect at full volume; each voice's own gain carries the
    // volume given to Play.
    output->SetBusGain(AudioBus::Effects, EffectLevel(1.0f));
    output->SetBusGain(AudioBus::Music, MusicLevel());
    if (Mix().isMuted) {
        // Nothing mixed while muted: the effects end, the music waits to start again on unmute.
        StopEffects();
        StopMusicVoice();
    } else if (musicVoice == 0 && PageSound(music) != 0) {
        // Gain 1, since the bus holds the music's level. If the page starts nothing, musicVoice
        // stays 0 and the next ApplyLevels tries again.
        musicVoice = output->StartVoice(PageSound(music), AudioBus::Music, 1.0f, 0.0f, true);
    }
    if (IsPaused() != isSuspended) {
        isSuspended = IsPaused();
        output->SetSuspended(isSuspended);
    }
}

}  // namespace engine
