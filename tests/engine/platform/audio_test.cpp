// The audio service's shared rules: the silent service hands out ids without reading files, muted nothing
// is started, the mix is held within 0 to 1, and the player's mix goes through the settings store and back.

#include "engine/platform/audio.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/platform/audio_settings.h"
#include "engine/platform/platform_services.h"
#include "tests/engine/core/scratch_assets.h"

namespace engine::testing {
namespace {

TEST(Audio, HeadlessRunsGetTheSilentServiceThatReadsNothing) {
    PlatformServices services;
    Audio& audio = services.GetAudio();
    ASSERT_NE(dynamic_cast<SilentAudio*>(&audio), nullptr);
    const SoundId missing = audio.Load("/no/such/folder/chip.wav");
    EXPECT_NE(missing, kNoSound);
    EXPECT_EQ(audio.Load("/no/such/folder/chip.wav"), missing);
    EXPECT_NE(audio.Load("/no/such/folder/run.wav"), missing);
    EXPECT_EQ(audio.Play(missing), kNotPlaying);
}

TEST(Audio, MutedNothingStartsAndTheMixStaysWithinRange) {
    RecordingAudio audio;
    const SoundId chip = audio.Load("audio/chip.wav");
    audio.SetMix({2.0f, -1.0f, true});
    EXPECT_EQ(audio.Mix().effectsVolume, 1.0f);
    EXPECT_EQ(audio.Mix().musicVolume, 0.0f);
    EXPECT_EQ(audio.Play(chip), kNotPlaying);
    EXPECT_EQ(audio.Count("chip"), 0u);
    audio.SetMix({1.0f, 1.0f, false});
    EXPECT_NE(audio.Play(chip, {0.5f, -1.0f, false}), kNotPlaying);
    ASSERT_EQ(audio.Count("chip"), 1u);
    EXPECT_EQ(audio.Plays()[0].options.pan, -1.0f);
    audio.SetMusicDuck(3.0f);
    EXPECT_EQ(audio.MusicDuck(), 1.0f);
}

TEST(AudioSettings, TheMixIsKeptAndReadBackAndDefaultsWhenMissing) {
    ScratchAssets folder;
    {
        SettingsStore settings(folder.Root() / "settings.json");
        const AudioMix defaults = ReadAudioMix(settings);
        EXPECT_EQ(defaults.effectsVolume, AudioMix{}.effectsVolume);
        EXPECT_FALSE(defaults.isMuted);
        SaveAudioMix(settings, {0.25f, 0.5f, true});
    }
    SettingsStore reopened(folder.Root() / "settings.json");
    const AudioMix mix = ReadAudioMix(reopened);
    EXPECT_EQ(mix.effectsVolume, 0.25f);
    EXPECT_EQ(mix.musicVolume, 0.5f);
    EXPECT_TRUE(mix.isMuted);
    // A value edited out of range reads as the nearest end.
    reopened.SetFloat(kEffectsVolumeKey, 7.0f);
    EXPECT_EQ(ReadAudioMix(reopened).effectsVolume, 1.0f);
}

}  // namespace
}  // namespace engine::testing
