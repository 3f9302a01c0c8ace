// Sound through SDL2_mixer on SDL's disk driver, which writes what the mixer hands out to a file: a played
// sound reaches it, muted nothing does, and a sound file that cannot be played is named in one line while
// the rest plays on.

#include "engine/platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/wav_file.h"
#include "engine/core/log.h"
#include "tests/engine/core/scratch_assets.h"

namespace engine::testing {
namespace {

// The mixer's output in a scratch file for as long as it lives.
class DiskAudio {
public:
    // The path is built from folder, so folder must stay declared before output.
    DiskAudio() : output(folder.Root() / "mixed.raw") {
        // SDL reads these variables when it opens audio, so a DiskAudio has to exist before the
        // SdlAudio that should use it.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    }
    ~DiskAudio() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    // The loudest sample written so far.
    int32_t Peak() const {
        // If nothing has been written yet, the read loop does not run and the peak is 0.
        std::ifstream file(output, std::ios::binary);
        int32_t peak = 0;
        int16_t sample = 0;
        // Samples are widened to 32 bits before abs, so -32768 becomes 32768 without overflow.
        while (file.read(reinterpret_cast<char*>(&sample), sizeof sample))
            peak = std::max(peak, std::abs(static_cast<int32_t>(sample)));
        return peak;
    }
    std::string Write(const std::string& name, const std::string& bytes) const {
        folder.Write(name, bytes);
        return folder.File(name);
    }

    ScratchAssets folder;
    std::filesystem::path output;
};

std::string Tone() {
    // A fifth of a second at 22050 Hz: 4410 samples, or 8820 bytes.
    std::vector<int16_t> samples(22050 / 5);
    // The sign flips every 25 samples, so one period is 50 samples and the square wave sounds at
    // 441 Hz.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i / 25) % 2 == 0 ? 12000 : -12000);
    return EncodeWav(samples, 22050);
}

void Wait(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

TEST(SdlAudio, APlayedSoundIsMixedAndMutedNothingIs) {
    DiskAudio disk;
    const std::string tone = disk.Write("audio/tone.wav", Tone());
    {
        // The inner block closes the audio before disk clears the variables and the scratch folder
        // goes.
        SdlAudio audio;
        ASSERT_TRUE(audio.HasDevice()) << SDL_GetError();
        const SoundId sound = audio.Load(tone);
        ASSERT_NE(sound, kNoSound);
        EXPECT_EQ(audio.Load(tone), sound);
        audio.SetMix({1.0f, 1.0f, true});
        EXPECT_EQ(audio.Play(sound), kNotPlaying);
        audio.PlayMusic(sound);
        // Longer than the 0.2 s tone, so a sound wrongly started while muted would have reached
        // the file.
        Wait(0.3);
        EXPECT_EQ(disk.Peak(), 0);
        // Music stays at volume 0, so the peak measured below can come only from the effect.
        audio.SetMix({1.0f, 0.0f, false});
        EXPECT_NE(audio.Play(sound), kNotPlaying);
        Wait(0.4);
        // The tone swings to 12000; a bound below half of that leaves room for scaling in the
        // mixer.
        EXPECT_GT(disk.Peak(), 5000);
        EXPECT_GT(audio.LastLatencySeconds(), 0.0);
    }
}

TEST(SdlAudio, ASoundFileThatCannotBePlayedIsNamedAndTheRestPlaysOn) {
    DiskAudio disk;
    const std::string good = disk.Write("audio/tone.wav", Tone());
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // The cut file keeps 300 bytes: a 44-byte header and 256 of the 8820 data bytes. The huge one
    // has 3145728 bytes, above the 2097152 limit.
    const Case cases[] = {
        {"audio/json.wav", "{\"wave\": \"square\"}", "not a WAV file (no RIFF/WAVE header)"},
        {"audio/cut.wav", Tone().substr(0, 300), "cut short: the data chunk says 8820 bytes, 256 are there"},
        {"audio/huge.wav", std::string(3 * 1024 * 1024, 'R'), "over the limit of 2097152 for a resource"},
    };
    SdlAudio audio;
    ASSERT_TRUE(audio.HasDevice());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string file = disk.Write(test.name, test.bytes);
        // A fresh capture for each case, so the count of one covers this file alone.
        LogCapture log;
        EXPECT_EQ(audio.Load(file), kNoSound);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0].rfind("Sound file " + file + ": ", 0), 0u) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(test.why), std::string::npos) << log.Errors()[0];
        // The id of a failed load may be passed on to Play, which then starts nothing.
        EXPECT_EQ(audio.Play(kNoSound), kNotPlaying);
    }
    LogCapture log;
    EXPECT_EQ(audio.Load(disk.folder.Root() / "audio/missing.wav"), kNoSound);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(audio.Play(audio.Load(good)), kNotPlaying);
}

}  // namespace
}  // namespace engine::testing
