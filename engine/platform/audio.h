#pragma once
// Sound playback the game asks for: load a sound file, play it once or looped at a volume and stereo pan,
// stop it, and one music channel apart from the effects that can be ducked under them. The player's mix
// (effects volume, music volume, mute) and the pause while the window is away are kept here, so every
// implementation applies them the same way. Headless runs use SilentAudio: no device, no file read, nothing
// mixed; a windowed build plugs in SdlAudio (engine/platform/sdl) and a browser build its own.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

using SoundId = int32_t;
constexpr SoundId kNoSound = -1;
// One sound playing, to stop it or move it; a stale handle (its sound ended, its channel reused) does nothing.
using PlayingId = int64_t;
constexpr PlayingId kNotPlaying = -1;

struct PlayOptions {
    float volume = 1.0f;  // 0 to 1, before the effects volume
    float pan = 0.0f;     // -1 left to 1 right
    bool loops = false;
};

struct AudioMix {
    float effectsVolume = 1.0f;
    float musicVolume = 0.6f;
    bool isMuted = false;
};

class Audio {
public:
    virtual ~Audio() = default;

    // The sound in `file`; the same file again gives the same id without reading it twice. kNoSound, with one
    // error line naming the file, when it cannot be played: missing, not a WAV, cut short, too large. Playing
    // kNoSound does nothing, so the game plays on without that sound.
    virtual SoundId Load(const std::filesystem::path& file) = 0;
    virtual PlayingId Play(SoundId sound, const PlayOptions& options = {}) = 0;
    // A playing sound's volume and pan, for one that follows something across the screen.
    virtual void Adjust(PlayingId playing, float volume, float pan) = 0;
    virtual void Stop(PlayingId playing) = 0;
    virtual void StopEffects() = 0;

    // The music loop: one at a time, looped, on its own channel.
    virtual void PlayMusic(SoundId sound) = 0;
    virtual void StopMusic() = 0;
    // How far the music is turned down under the moment that matters, 0 (silent) to 1 (not at all).
    void SetMusicDuck(float level);
    float MusicDuck() const { return musicDuck; }

    void SetMix(const AudioMix& mix);
    const AudioMix& Mix() const { return mix; }
    // Paused while the window or page is away: everything holds where it is and goes on after.
    void SetPaused(bool isPaused);
    bool IsPaused() const { return isPaused; }

protected:
    // Called when the mix, the duck or the pause changed, to apply them to what plays.
    virtual void ApplyLevels() = 0;

    // The music's level after the music volume, the duck and the mute.
    float MusicLevel() const;
    // An effect's level after the effects volume and the mute.
    float EffectLevel(float volume) const;

private:
    AudioMix mix;
    float musicDuck = 1.0f;
    bool isPaused = false;
};

// Opens no device, reads no file and mixes nothing; every call is a few instructions. Ids are still handed
// out per file, so the game's code runs the same way headless.
class SilentAudio : public Audio {
public:
    SoundId Load(const std::filesystem::path& file) override;
    PlayingId Play(SoundId sound, const PlayOptions& options = {}) override;
    void Adjust(PlayingId, float, float) override {}
    void Stop(PlayingId) override {}
    void StopEffects() override {}
    void PlayMusic(SoundId) override {}
    void StopMusic() override {}

protected:
    void ApplyLevels() override {}

private:
    std::map<std::filesystem::path, SoundId> ids;
};

// Silent too, but keeps what was asked, for tests of the code that plays sounds.
class RecordingAudio : public Audio {
public:
    struct Played {
        std::string sound;  // the file's stem: "chip"
        PlayOptions options;
        PlayingId playing = kNotPlaying;
        bool isStopped = false;
    };

    SoundId Load(const std::filesystem::path& file) override;
    PlayingId Play(SoundId sound, const PlayOptions& options = {}) override;
    void Adjust(PlayingId playing, float volume, float pan) override;
    void Stop(PlayingId playing) override;
    void StopEffects() override;
    void PlayMusic(SoundId sound) override;
    void StopMusic() override { music.clear(); }

    const std::vector<Played>& Plays() const { return plays; }
    size_t Count(const std::string& sound) const;
    const std::string& Music() const { return music; }
    void Clear() { plays.clear(); }

protected:
    void ApplyLevels() override {}

private:
    std::vector<std::string> names;
    std::vector<Played> plays;
    std::string music;
};

}  // namespace engine
