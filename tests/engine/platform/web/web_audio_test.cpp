// Sound in the browser build, up to the page's Web Audio graph: a sound file is checked and handed to the
// page once, plays go to the effects bus with their volume and pan, the music to a bus of its own that
// carries the music volume and the duck, muted nothing is started and the music waits, a pause suspends
// the page's audio, and a file that cannot be played is named in one line while the rest plays on.

#include "engine/platform/web/web_audio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/wav_file.h"
#include "engine/core/log.h"
#include "tests/engine/core/scratch_assets.h"

namespace engine::testing {
namespace {

// The page as the tests see it: what it was handed and what plays now.
struct PageLog {
    // One sound as AddSound received it. Samples are interleaved, so a stereo sound holds two
    // entries per frame. Its place in the list plus one is the id handed back.
    struct Sound {
        std::string name;
        std::vector<int16_t> samples;
        int32_t channels = 0;
        int32_t rate = 0;
    };
    // A stopped voice stays in the list with isPlaying false. Ids therefore stay valid, and
    // voices.size() counts every start so far, which the tests use to prove that nothing new was
    // started.
    struct Voice {
        int32_t sound = 0;
        AudioBus bus = AudioBus::Effects;
        float gain = 0.0f;
        float pan = 0.0f;
        bool loops = false;
        bool isPlaying = true;
    };
    bool isAvailable = true;
    std::vector<Sound> sounds;
    std::vector<Voice> voices;  // voice id - 1
    // Indexed by the AudioBus value: the tests read effects at 0 and music at 1.
    float busGains[2] = {1.0f, 1.0f};
    // Each SetSuspended call in order, repeats included, so a doubled suspend would show up as an
    // extra entry.
    std::vector<bool> suspensions;

    // The pointers lead into voices, so they hold only until the next StartVoice, whose push_back
    // may move the list.
    std::vector<const Voice*> Playing(AudioBus bus) const {
        std::vector<const Voice*> playing;
        for (const Voice& voice : voices) {
            if (voice.isPlaying && voice.bus == bus)
                playing.push_back(&voice);
        }
        return playing;
    }
};

// Stands in for the page's audio graph. WebAudio owns this object, so it writes through a
// reference to a PageLog the test keeps; that log must outlive the WebAudio.
class RecordingOutput : public WebAudioOutput {
public:
    explicit RecordingOutput(PageLog& page) : page(page) {}

    bool IsAvailable() const override { return page.isAvailable; }
    int32_t AddSound(const std::string& name, const std::vector<int16_t>& samples, int32_t channels,
                     int32_t rate) override {
        page.sounds.push_back({name, samples, channels, rate});
        // The size after the push is the id: the first sound gets 1, which leaves 0 naming
        // nothing.
        return static_cast<int32_t>(page.sounds.size());
    }
    int32_t StartVoice(int32_t sound, AudioBus bus, float gain, float pan, bool loops) override {
        page.voices.push_back({sound, bus, gain, pan, loops, true});
        return static_cast<int32_t>(page.voices.size());
    }
    void SetVoice(int32_t voice, float gain, float pan) override {
        // A stopped voice keeps its last gain and pan, as a change to it or to an unknown id is
        // dropped.
        if (PageLog::Voice* known = Find(voice); known && known->isPlaying) {
            known->gain = gain;
            known->pan = pan;
        }
    }
    void StopVoice(int32_t voice) override {
        if (PageLog::Voice* known = Find(voice))
            known->isPlaying = false;
    }
    void StopBus(AudioBus bus) override {
        for (PageLog::Voice& voice : page.voices) {
            if (voice.bus == bus)
                voice.isPlaying = false;
        }
    }
    void SetBusGain(AudioBus bus, float gain) override { page.busGains[static_cast<int32_t>(bus)] = gain; }
    // Repeats are recorded rather than filtered here, so that the pause test measures what
    // WebAudio itself holds back.
    void SetSuspended(bool isSuspended) override { page.suspensions.push_back(isSuspended); }

private:
    // Turns an id into its entry: id 1 is index 0. The lower bound matters, since 0 would pass the
    // size check and then index -1.
    PageLog::Voice* Find(int32_t voice) {
        return voice >= 1 && static_cast<size_t>(voice) <= page.voices.size() ? &page.voices[voice - 1] : nullptr;
    }
    PageLog& page;
};

// A square wave of 400 frames at 22050 Hz, about 18 ms. The sign flips every 10 entries of the
// interleaved list, so entries 0 to 9 are 9000 and 10 to 19 are -9000, whatever the channel count.
std::string Tone(int32_t channels = 1) {
    std::vector<int16_t> samples(400 * static_cast<size_t>(channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i / 10) % 2 == 0 ? 9000 : -9000);
    return EncodeWav(samples, 22050, channels);
}

// A mono 8 kHz WAV of 8-bit samples.
std::string EightBitWav(const std::string& samples) {
    // WAV numbers are stored low byte first: 8000, which is 0x1F40, becomes the bytes 40 1F 00 00.
    const auto u32 = [](uint32_t value) {
        return std::string{static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff),
                           static_cast<char>((value >> 16) & 0xff), static_cast<char>(value >> 24)};
    };
    const auto u16 = [](uint32_t value) { return std::string{static_cast<char>(value & 0xff), static_cast<char>(value >> 8)}; };
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the samples. Four samples give 40. One channel of one byte
    // makes the byte rate equal the sample rate.
    return "RIFF" + u32(static_cast<uint32_t>(36 + samples.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
           u32(8000) + u32(8000) + u16(1) + u16(8) + "data" + u32(static_cast<uint32_t>(samples.size())) + samples;
}

class WebSound : public ::testing::Test {
protected:
    // Declared before audio, whose output refers to it, so it is built first and destroyed last.
    PageLog page;
    ScratchAssets folder;
    WebAudio audio{std::make_unique<RecordingOutput>(page)};

    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        folder.Write(name, bytes);
        return folder.File(name);
    }
    // Different names give different files, so each gets a sound of its own; ids on the page
    // follow the order of loading.
    SoundId LoadTone(const std::string& name) { return audio.Load(Write("audio/" + name + ".wav", Tone())); }
};

TEST_F(WebSound, ASoundFileIsHandedToThePageOnceWithItsSamples) {
    const auto stereo = Write("audio/wide.wav", Tone(2));
    const SoundId wide = audio.Load(stereo);
    ASSERT_NE(wide, kNoSound);
    // The second load must return the first id without another AddSound, which the count of one
    // sound confirms.
    EXPECT_EQ(audio.Load(stereo), wide);
    ASSERT_EQ(page.sounds.size(), 1u);
    // The page gets the file's name without its folder and extension.
    EXPECT_EQ(page.sounds[0].name, "wide");
    EXPECT_EQ(page.sounds[0].channels, 2);
    EXPECT_EQ(page.sounds[0].rate, 22050);
    // 400 frames of two channels make 800 entries; a count of 400 would mean that a channel was
    // lost.
    ASSERT_EQ(page.sounds[0].samples.size(), 800u);
    EXPECT_EQ(page.sounds[0].samples[0], 9000);
    EXPECT_EQ(page.sounds[0].samples[10], -9000);
    EXPECT_NE(LoadTone("other"), wide);

    // 8-bit samples are unsigned around 128: widened to 16 bits as a mixer plays them.
    ASSERT_NE(audio.Load(Write("audio/eight.wav", EightBitWav(std::string("\x00\x80\xff\x80", 4)))), kNoSound);
    // Each byte becomes (value - 128) * 256: 0 gives -32768, 128 gives 0, and 255 gives 127 * 256
    // = 32512, not the 16-bit maximum of 32767.
    EXPECT_EQ(page.sounds.back().samples, (std::vector<int16_t>{-32768, 0, 32512, 0}));
}

TEST_F(WebSound, ASoundFileThatCannotBePlayedIsNamedInOneLineAndNeverReachesThePage) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // Each case fails for a different reason: no RIFF header, a tone whose 800 bytes of samples
    // cannot fit in the 300 bytes kept, and 3145728 bytes against a limit of 2097152.
    const Case cases[] = {
        {"audio/json.wav", "{\"wave\": \"square\"}", "not a WAV file (no RIFF/WAVE header)"},
        {"audio/cut.wav", Tone().substr(0, 300), "cut short"},
        {"audio/huge.wav", std::string(3 * 1024 * 1024, 'R'), "over the limit of 2097152 for a resource"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto file = Write(test.name, test.bytes);
        // A fresh capture for each case, so the count of one error covers both loads of this file
        // and nothing from the case before.
        LogCapture log;
        const SoundId sound = audio.Load(file);
        EXPECT_EQ(sound, kNoSound);
        // Asked again, it stays refused without a second line.
        EXPECT_EQ(audio.Load(file), kNoSound);
        ASSERT_EQ(log.Errors().size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // line begins with the file's path.
        EXPECT_EQ(log.Errors()[0].rfind("Sound file " + file.string() + ": ", 0), 0u) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(test.why), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find("the game plays on without it"), std::string::npos);
        EXPECT_EQ(audio.Play(sound), kNotPlaying);
    }
    LogCapture log;
    EXPECT_EQ(audio.Load(folder.Root() / "audio/missing.wav"), kNoSound);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(page.sounds.empty());
    EXPECT_TRUE(page.voices.empty());
    // Earlier refusals must not spoil later loads: a valid file still gets a sound and plays.
    EXPECT_NE(audio.Play(LoadTone("good")), kNotPlaying);
}

TEST_F(WebSound, EffectsPlayOnTheirBusWithVolumePanAndTheEffectsVolume) {
    const SoundId chip = LoadTone("chip");
    const SoundId run = LoadTone("run");
    // The mix is effects volume, music volume and muted, in that order.
    audio.SetMix({0.5f, 0.8f, false});
    const PlayingId once = audio.Play(chip, {0.7f, -0.25f, false});
    const PlayingId loop = audio.Play(run, {2.0f, 3.0f, true});
    ASSERT_NE(once, kNotPlaying);
    ASSERT_NE(loop, kNotPlaying);
    ASSERT_EQ(page.voices.size(), 2u);
    EXPECT_EQ(page.voices[0].sound, 1);
    EXPECT_EQ(page.voices[0].bus, AudioBus::Effects);
    // The voice carries only its own volume. The effects volume of 0.5 sits on the bus; applied
    // here as well, it would give 0.35 and count twice.
    EXPECT_FLOAT_EQ(page.voices[0].gain, 0.7f);
    EXPECT_FLOAT_EQ(page.voices[0].pan, -0.25f);
    EXPECT_FALSE(page.voices[0].loops);
    // Out of range, held at the ends.
    EXPECT_EQ(page.voices[1].gain, 1.0f);
    EXPECT_EQ(page.voices[1].pan, 1.0f);
    EXPECT_TRUE(page.voices[1].loops);
    EXPECT_FLOAT_EQ(page.busGains[0], 0.5f);

    audio.Adjust(loop, 0.3f, -2.0f);
    EXPECT_FLOAT_EQ(page.voices[1].gain, 0.3f);
    EXPECT_EQ(page.voices[1].pan, -1.0f);
    audio.Stop(loop);
    EXPECT_FALSE(page.voices[1].isPlaying);
    EXPECT_TRUE(page.voices[0].isPlaying);
    audio.StopEffects();
    EXPECT_TRUE(page.Playing(AudioBus::Effects).empty());
    // Handles that name nothing do nothing.
    audio.Stop(kNotPlaying);
    audio.Adjust(kNotPlaying, 1.0f, 0.0f);
    EXPECT_EQ(audio.Play(kNoSound), kNotPlaying);
    // No sound with this id was loaded, so the play must be refused before it reaches the page.
    EXPECT_EQ(audio.Play(SoundId{42}), kNotPlaying);
    EXPECT_EQ(page.voices.size(), 2u);
}

TEST_F(WebSound, TheMusicLoopsOnItsOwnBusUnderTheMusicVolumeAndTheDuck) {
    const SoundId music = LoadTone("music");
    const SoundId other = LoadTone("other");
    audio.SetMix({1.0f, 0.6f, false});
    audio.PlayMusic(music);
    ASSERT_EQ(page.Playing(AudioBus::Music).size(), 1u);
    // A reference into page.voices, read only before another loop starts, because a new voice may
    // move the list.
    const PageLog::Voice& loop = *page.Playing(AudioBus::Music)[0];
    EXPECT_TRUE(loop.loops);
    EXPECT_EQ(loop.sound, 1);
    EXPECT_FLOAT_EQ(page.busGains[1], 0.6f);
    audio.SetMusicDuck(0.5f);
    // The bus carries the product of the two: 0.6 * 0.5 = 0.3.
    EXPECT_FLOAT_EQ(page.busGains[1], 0.3f);
    // The effects never stop the music, and the same loop again is not started twice.
    audio.StopEffects();
    audio.PlayMusic(music);
    EXPECT_EQ(page.voices.size(), 1u);
    EXPECT_EQ(page.Playing(AudioBus::Music).size(), 1u);

    // Changing the music stops the old loop, so one voice plays on the bus although two have been
    // started.
    audio.PlayMusic(other);
    ASSERT_EQ(page.Playing(AudioBus::Music).size(), 1u);
    EXPECT_EQ(page.Playing(AudioBus::Music)[0]->sound, 2);
    audio.StopMusic();
    EXPECT_TRUE(page.Playing(AudioBus::Music).empty());
}

TEST_F(WebSound, MutedNothingIsStartedAndTheMusicComesBackOnUnmute) {
    const SoundId chip = LoadTone("chip");
    audio.PlayMusic(LoadTone("music"));
    // A looping effect, to show below that muting drops effects for good instead of holding them
    // for the unmute.
    audio.Play(chip, {1.0f, 0.0f, true});
    audio.SetMix({0.9f, 0.7f, true});
    EXPECT_EQ(page.busGains[0], 0.0f);
    EXPECT_EQ(page.busGains[1], 0.0f);
    EXPECT_TRUE(page.Playing(AudioBus::Effects).empty());
    EXPECT_TRUE(page.Playing(AudioBus::Music).empty());
    const size_t started = page.voices.size();
    EXPECT_EQ(audio.Play(chip), kNotPlaying);
    // A duck set while muted starts nothing but is remembered: after the unmute the music bus
    // stands at 0.7 * 0.4 = 0.28.
    audio.SetMusicDuck(0.4f);
    EXPECT_EQ(page.voices.size(), started);

    audio.SetMix({0.9f, 0.7f, false});
    EXPECT_FLOAT_EQ(page.busGains[0], 0.9f);
    EXPECT_FLOAT_EQ(page.busGains[1], 0.7f * 0.4f);
    ASSERT_EQ(page.Playing(AudioBus::Music).size(), 1u);
    EXPECT_TRUE(page.Playing(AudioBus::Music)[0]->loops);
    EXPECT_TRUE(page.Playing(AudioBus::Effects).empty());
}

TEST_F(WebSound, APauseSuspendsThePageAudioOnceAndTheReturnResumesIt) {
    audio.SetPaused(true);
    audio.SetPaused(true);
    // A change of the mix during the pause must neither resume nor suspend the page again.
    audio.SetMix({0.5f, 0.5f, false});
    EXPECT_EQ(page.suspensions, (std::vector<bool>{true}));
    audio.SetPaused(false);
    EXPECT_EQ(page.suspensions, (std::vector<bool>{true, false}));
}

TEST(WebSoundWithoutWebAudio, SaysSoOnceAndPlaysNothing) {
    PageLog page;
    page.isAvailable = false;
    ScratchAssets folder;
    // The file is a valid tone, so the refusal below can come only from the missing Web Audio.
    folder.Write("audio/tone.wav", Tone());
    // Capturing starts before the WebAudio is built, so a line written by its constructor is
    // counted too.
    LogCapture log;
    WebAudio audio(std::make_unique<RecordingOutput>(page));
    const SoundId tone = audio.Load(folder.File("audio/tone.wav"));
    EXPECT_EQ(tone, kNoSound);
    audio.PlayMusic(tone);
    audio.SetMix({1.0f, 1.0f, false});
    EXPECT_EQ(audio.Play(tone), kNotPlaying);
    EXPECT_TRUE(page.sounds.empty());
    EXPECT_TRUE(page.voices.empty());
    EXPECT_TRUE(log.Errors().empty());
    // The absence is told once, as information and not as an error, however many calls follow.
    ASSERT_EQ(log.Infos().size(), 1u);
    EXPECT_EQ(log.Infos()[0], "Sound is off: this browser has no Web Audio");
}

}  // namespace
}  // namespace engine::testing
