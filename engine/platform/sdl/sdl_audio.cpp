/*
 * Plays loaded sounds through SDL_mixer, with the game's levels turned into channel volumes. Load
 * gives each path an id that indexes the chunks, Play puts a chunk on a free effect channel and
 * returns a handle, and Adjust and Stop go through ChannelOf so that an old handle cannot touch a
 * newer sound. ApplyLevels brings all channels in line with the mute, pause and volume state.
 * AfterMix runs on the audio thread and shares only atomics with the rest.
 */
#include "engine/platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/wav_file.h"
#include "engine/core/bounded_file.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kMusicChannel = 0;
constexpr int kChannels = 24;  // the music's and 23 effects'

// Clamped because Mix_Volume takes a negative volume as a query and changes nothing.
// MIX_MAX_VOLUME is 128, so a level of 0.5 gives 64.
int MixerVolume(float level) {
    return static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// On either failure isOpen stays false, and the other methods check it before they touch the
// mixer.
SdlAudio::SdlAudio() {
    isSubsystemUp = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!isSubsystemUp) {
        Log::Info(std::string("Sound is off: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        Log::Info(std::string("Sound is off: no audio device (") + Mix_GetError() + ")");
        return;
    }
    isOpen = true;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // channel 0 only plays the music
    generations.assign(kChannels, 0);
    channelVolumes.assign(kChannels, 1.0f);
    channelPans.assign(kChannels, 0.0f);
    // From here on AfterMix can run at any moment on the audio thread.
    Mix_SetPostMix(&SdlAudio::AfterMix, this);
}

SdlAudio::~SdlAudio() {
    if (isOpen) {
        // Unhooked first, so the callback cannot run on an object being destroyed. Channels are
        // halted before their chunks are freed, and the chunks go before the mixer closes.
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        for (Mix_Chunk* chunk : chunks) {
            if (chunk != nullptr)
                Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
    }
    if (isSubsystemUp)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundId SdlAudio::Load(const std::filesystem::path& file) {
    // A file that failed before keeps its null chunk, so it is neither read nor logged again.
    if (const auto known = ids.find(file); known != ids.end())
        return chunks[static_cast<size_t>(known->second)] != nullptr ? known->second : kNoSound;
    const auto id = static_cast<SoundId>(chunks.size());
    // The id and its empty slot are stored before reading, which is how a failure is remembered.
    ids.emplace(file, id);
    chunks.push_back(nullptr);
    std::string problem;
    const std::optional<std::string> bytes = ReadRegularFile(file, FileKind::Resource, &problem);
    if (!bytes || !ReadWavFormat(*bytes, &problem)) {
        Log::Error("Sound file " + file.string() + ": " + problem + "; the game plays on without it");
        return kNoSound;
    }
    // Checked only after the file is, so a bad sound file is reported even on a machine without a
    // device.
    if (!isOpen)
        return kNoSound;
    // The mixer converts the samples into memory of its own, so the bytes may go when this
    // returns; the 1 makes it close the reader.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (chunk == nullptr) {
        Log::Error("Sound file " + file.string() + ": " + Mix_GetError() + "; the game plays on without it");
        return kNoSound;
    }
    chunks.back() = chunk;
    return id;
}

PlayingId SdlAudio::Play(SoundId sound, const PlayOptions& options) {
    if (!isOpen || sound < 0 || static_cast<size_t>(sound) >= chunks.size() || chunks[static_cast<size_t>(sound)] == nullptr)
        return kNotPlaying;
    // Muted, nothing is started, so nothing is mixed.
    if (Mix().isMuted)
        return kNotPlaying;
    // Kept while an earlier Play is still unheard, so the latency counts from the first of them.
    if (playAsked.load() == 0)
        playAsked.store(SDL_GetPerformanceCounter());
    // Channel -1 asks for any free one outside the reserved music channel; loops of -1 repeats
    // without end.
    const int channel = Mix_PlayChannel(-1, chunks[static_cast<size_t>(sound)], options.loops ? -1 : 0);
    if (channel < 0)
        return kNotPlaying;  // every channel busy: this sound is dropped, the ones playing go on
    const auto index = static_cast<size_t>(channel);
    ++generations[index];
    channelVolumes[index] = options.volume;
    channelPans[index] = options.pan;
    SetChannelLevel(channel, options.volume, options.pan);
    // A sound started during a pause waits with the others until ApplyLevels resumes all channels.
    if (IsPaused())
        Mix_Pause(channel);
    // The low 8 bits hold the channel, the rest its generation. The first Play on channel 3
    // returns 1 * 256 + 3 = 259, the second 515, and from then on 259 no longer matches.
    return (static_cast<PlayingId>(generations[index]) << 8) | channel;
}

int SdlAudio::ChannelOf(PlayingId playing) const {
    if (!isOpen || playing < 0)
        return -1;
    const auto channel = static_cast<int>(playing & 0xff);
    // The music channel is refused too, so no handle can stop or adjust the music.
    if (channel <= kMusicChannel || channel >= kChannels)
        return -1;
    if (generations[static_cast<size_t>(channel)] != static_cast<uint32_t>(playing >> 8))
        return -1;
    return Mix_Playing(channel) != 0 ? channel : -1;
}

void SdlAudio::SetChannelLevel(int channel, float volume, float pan) {
    Mix_Volume(channel, MixerVolume(EffectLevel(volume)));
    // Equal loudness across the field: at the centre each side is a little under full.
    const float right = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) / 2.0f;
    // The square root keeps the summed power of both sides constant. Pan 0 gives a share of 0.5
    // and 180 of 255 on each side; pan 1 gives 0 left and 255 right.
    const auto toByte = [](float share) { return static_cast<uint8_t>(std::lround(std::sqrt(share) * 255.0f)); };
    Mix_SetPanning(channel, toByte(1.0f - right), toByte(right));
}

void SdlAudio::Adjust(PlayingId playing, float volume, float pan) {
    const int channel = ChannelOf(playing);
    if (channel < 0)
        return;
    // Remembered as the game asked for it, so ApplyLevels can work out the volume again when the
    // mix changes.
    channelVolumes[static_cast<size_t>(channel)] = volume;
    channelPans[static_cast<size_t>(channel)] = pan;
    SetChannelLevel(channel, volume, pan);
}

void SdlAudio::Stop(PlayingId playing) {
    const int channel = ChannelOf(playing);
    if (channel >= 0)
        Mix_HaltChannel(channel);
}

void SdlAudio::StopEffects() {
    for (int channel = kMusicChannel + 1; channel < kChannels && isOpen; ++channel)
        Mix_HaltChannel(channel);
}

void SdlAudio::PlayMusic(SoundId sound) {
    // Asking for the music already chosen does not restart its loop.
    if (!isOpen || sound == music)
        return;
    Mix_HaltChannel(kMusicChannel);
    music = sound;
    // Starts the loop there, or leaves it waiting when muted.
    ApplyLevels();
}

void SdlAudio::StopMusic() {
    music = kNoSound;
    if (isOpen)
        Mix_HaltChannel(kMusicChannel);
}

void SdlAudio::ApplyLevels() {
    if (!isOpen)
        return;
    if (Mix().isMuted) {
        // Nothing mixed while muted: the effects end, the music waits to start again on unmute.
        Mix_HaltChannel(-1);
        return;
    }
    const bool hasMusic = music >= 0 && static_cast<size_t>(music) < chunks.size() &&
                          chunks[static_cast<size_t>(music)] != nullptr;
    // A paused channel still counts as playing, so pausing and resuming does not restart the loop.
    // After a mute it was halted, so it begins again from the start.
    if (hasMusic && Mix_Playing(kMusicChannel) == 0)
        Mix_PlayChannel(kMusicChannel, chunks[static_cast<size_t>(music)], -1);
    Mix_Volume(kMusicChannel, MixerVolume(MusicLevel()));
    for (int channel = kMusicChannel + 1; channel < kChannels; ++channel) {
        const auto index = static_cast<size_t>(channel);
        Mix_Volume(channel, MixerVolume(EffectLevel(channelVolumes[index])));
    }
    // Comes last so that music started just above is paused too.
    if (IsPaused()) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

void SdlAudio::AfterMix(void* self, uint8_t* stream, int bytes) {
    auto& audio = *static_cast<SdlAudio*>(self);
    // Counted after the buffer is mixed, under the mixer's lock: a Play that sees this count starts in the
    // buffer that begins at it.
    constexpr int kFrameBytes = 2 * static_cast<int>(sizeof(int16_t));
    // A frame is two 16-bit samples, 4 bytes, so a 2048-byte buffer adds 512.
    audio.mixedFrames.fetch_add(static_cast<uint64_t>(bytes / kFrameBytes));
    const uint64_t asked = audio.playAsked.load();
    if (asked == 0)
        return;
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    const bool isHeard = std::any_of(samples, samples + bytes / 2, [](int16_t sample) { return sample != 0; });
    // A silent buffer leaves the measurement open for the next one.
    if (!isHeard)
        return;
    const uint64_t now = SDL_GetPerformanceCounter();
    audio.lastLatency.store(static_cast<double>(now - asked) / static_cast<double>(SDL_GetPerformanceFrequency()));
    // Cleared last, which lets the next Play start a new measurement.
    audio.playAsked.store(0);
}

}  // namespace engine
