#pragma once
// Sound in a phone's browser. The game's Audio service over the page's Web Audio graph: each sound file is
// read by the bounded reader, checked and decoded here, and handed to the page once as a buffer; a play is
// a voice with its own gain and stereo pan on one of two buses, the effects' and the music's, whose gains
// carry the player's mix (effects volume, music volume and duck, mute). Paused (the page hidden), the page's
// audio stops at once and goes on after.
//
//   services.UseAudio<WebAudio>(std::make_unique<BrowserAudioOutput>());
//
// What reaches the page goes through a WebAudioOutput, so the rules here run and are tested on the desktop.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/audio.h"

namespace engine {

enum class AudioBus : int32_t { Effects = 0, Music = 1 };

// The page's side of the sound: buffers, voices and the two buses.
class WebAudioOutput {
public:
    virtual ~WebAudioOutput() = default;

    // Whether the page can play sound at all (a browser without Web Audio cannot).
    virtual bool IsAvailable() const = 0;
    // Keeps `samples` (interleaved when stereo) as a sound named `name`; its id, above 0, or 0 when the page
    // would not take it.
    virtual int32_t AddSound(const std::string& name, const std::vector<int16_t>& samples, int32_t channels,
                             int32_t sampleRate) = 0;
    // Starts a sound on a bus; a voice id above 0 that is never handed out again, or 0 when nothing started.
    virtual int32_t StartVoice(int32_t sound, AudioBus bus, float gain, float pan, bool loops) = 0;
    // A voice that has ended or was stopped ignores these.
    virtual void SetVoice(int32_t voice, float gain, float pan) = 0;
    virtual void StopVoice(int32_t voice) = 0;
    virtual void StopBus(AudioBus bus) = 0;
    virtual void SetBusGain(AudioBus bus, float gain) = 0;
    // Suspended, nothing plays and every voice holds where it is.
    virtual void SetSuspended(bool isSuspended) = 0;
};

class WebAudio : public Audio {
public:
    explicit WebAudio(std::unique_ptr<WebAudioOutput> output);

    SoundId Load(const std::filesystem::path& file) override;
    PlayingId Play(SoundId sound, const PlayOptions& options = {}) override;
    void Adjust(PlayingId playing, float volume, float pan) override;
    void Stop(PlayingId playing) override;
    void StopEffects() override;
    void PlayMusic(SoundId sound) override;
    void StopMusic() override;

protected:
    void ApplyLevels() override;

private:
    // The page's id of a loaded sound, or 0 for kNoSound, an unknown id or a file that could not be loaded.
    int32_t PageSound(SoundId sound) const;
    void StopMusicVoice();

    std::unique_ptr<WebAudioOutput> output;
    std::map<std::filesystem::path, SoundId> ids;
    std::vector<int32_t> pageSounds;  // by SoundId; 0 for a file that could not be loaded
    SoundId music = kNoSound;
    int32_t musicVoice = 0;
    bool isSuspended = false;
};

}  // namespace engine
