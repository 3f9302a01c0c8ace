#pragma once
// Sound through SDL2_mixer: effects on a pool of mixer channels, the music loop on a channel kept for it.
// Making one starts SDL's audio and opens the default device (or the one SDL_AUDIODRIVER names); without a
// device the game plays on silent, with one line saying why. Sound files are read by the bounded reader and
// checked as WAVs before the mixer sees them.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/platform/audio.h"

struct Mix_Chunk;

namespace engine {

class SdlAudio : public Audio {
public:
    // Frames per mixer buffer: 512 at 44.1 kHz is 11.6 ms, the figure latency is measured against.
    static constexpr int kBufferFrames = 512;
    static constexpr int kRate = 44100;

    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool HasDevice() const { return isOpen; }

    SoundId Load(const std::filesystem::path& file) override;
    PlayingId Play(SoundId sound, const PlayOptions& options = {}) override;
    void Adjust(PlayingId playing, float volume, float pan) override;
    void Stop(PlayingId playing) override;
    void StopEffects() override;
    void PlayMusic(SoundId sound) override;
    void StopMusic() override;

    // Seconds from the last Play to the mixer handing out its first buffer with that sound in it; 0 until
    // one is measured.
    double LastLatencySeconds() const { return lastLatency.load(); }
    // Frames the mixer has handed to the device since it opened: the sound's own clock. On SDL's disk
    // driver, the frame of the output file the next sound started now begins at.
    uint64_t MixedFrames() const { return mixedFrames.load(); }

protected:
    void ApplyLevels() override;

private:
    static void AfterMix(void* self, uint8_t* stream, int bytes);
    // The channel a handle names, or -1 when the sound it named has ended or its channel was reused.
    int ChannelOf(PlayingId playing) const;
    void SetChannelLevel(int channel, float volume, float pan);

    bool isSubsystemUp = false;
    bool isOpen = false;
    std::map<std::filesystem::path, SoundId> ids;
    std::vector<Mix_Chunk*> chunks;  // by SoundId; nullptr for a file that could not be loaded
    std::vector<uint32_t> generations;  // by channel: bumped by every Play on it
    std::vector<float> channelVolumes;  // by channel: the volume the game asked, before the mix
    std::vector<float> channelPans;
    SoundId music = kNoSound;
    std::atomic<uint64_t> playAsked{0};  // performance counter of a Play not heard yet; 0 for none
    std::atomic<double> lastLatency{0.0};
    std::atomic<uint64_t> mixedFrames{0};
};

}  // namespace engine
