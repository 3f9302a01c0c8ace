// The sounds the game ships are what their parameters render, byte for byte, and what a parameter asks for
// (a pitch, a slide, an envelope, a filter, a pattern's notes) is what the samples hold.

#include "engine/audio/synthesizer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/audio/wav_file.h"
#include "engine/core/bounded_file.h"

namespace engine::testing {
namespace {

// Parameter texts are parsed here, rendered to 16-bit samples by RenderSound and then measured:
// RisingCrossings gives the pitch, Peak the loudness, and a sum of squares what a filter leaves.
// Expected values follow from the parameters, so a change to a text means working out its numbers
// again. A text the parser refuses is recorded as a failure, and default parameters are returned
// so that the test can run on. The test of shipped sounds takes another path: it loads parameter
// files, encodes the rendered samples as WAV and compares them with the file beside them.
SoundParameters Parse(const char* text) {
    std::string problem;
    std::optional<SoundParameters> parameters = ParseSoundParameters(nlohmann::json::parse(text), &problem);
    EXPECT_TRUE(parameters) << problem;
    return parameters.value_or(SoundParameters{});
}

// Rising zero crossings in [from, to): one per period of a tone.
int32_t RisingCrossings(const std::vector<int16_t>& samples, size_t from, size_t to) {
    int32_t count = 0;
    // Each sample is compared with the one before it, so the scan cannot start below index 1. A
    // tone's rise at the very first sample is therefore not counted, one reason for the tolerance
    // of 2 in the tests.
    for (size_t i = std::max<size_t>(from, 1); i < to && i < samples.size(); ++i) {
        // Zero counts as the upper side, so a passage of -5, 0, 5 is one crossing and not two.
        if (samples[i - 1] < 0 && samples[i] >= 0)
            ++count;
    }
    return count;
}

// The largest distance from zero in [from, to), cut off at the end of the samples. An empty window
// gives 0, so a check for silence means something only once the length of the sound is known.
// Widening to 32 bits lets -32768 give 32768, which int16_t cannot hold.
int32_t Peak(const std::vector<int16_t>& samples, size_t from, size_t to) {
    int32_t peak = 0;
    for (size_t i = from; i < to && i < samples.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int32_t>(samples[i])));
    return peak;
}

TEST(Synthesizer, EveryShippedSoundIsWhatItsParametersRender) {
    const std::filesystem::path folder = std::filesystem::path(STONESPRINT_ASSETS_DIR) / "audio";
    int32_t checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::string problem;
        const std::optional<SoundParameters> parameters = LoadSoundParameters(entry.path(), &problem);
        ASSERT_TRUE(parameters) << problem;
        // Files are paired by name: a .json is checked against the .wav with the same stem. A .wav
        // without a .json is not looked at.
        std::filesystem::path wav = entry.path();
        wav.replace_extension(".wav");
        const std::optional<std::string> shipped = ReadRegularFile(wav, FileKind::Resource, &problem);
        ASSERT_TRUE(shipped) << wav << ": " << problem << " (render it with the render-sounds target)";
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files.
        EXPECT_TRUE(EncodeWav(RenderSound(*parameters), kSoundSampleRate) == *shipped)
            << wav << " is not what its parameters render: run the render-sounds target";
        ++checked;
    }
    // Without this, a folder with no parameter files would pass with nothing compared.
    EXPECT_GE(checked, 1);
}

TEST(Synthesizer, EachWaveSoundsAtItsFrequency) {
    // Noise is left out because it has no steady period to count.
    for (const char* wave : {"square", "saw", "sine", "triangle"}) {
        SCOPED_TRACE(wave);
        const std::string text = std::string("{\"wave\": \"") + wave +
                                 "\", \"frequency\": 441, \"hold\": 1, \"volume\": 1}";
        const std::vector<int16_t> samples = RenderSound(Parse(text.c_str()));
        ASSERT_EQ(samples.size(), static_cast<size_t>(kSoundSampleRate));
        // The sound lasts exactly one second, so the number of crossings is the frequency in
        // hertz.
        EXPECT_NEAR(RisingCrossings(samples, 0, samples.size()), 441, 2);
        EXPECT_GT(Peak(samples, 0, samples.size()), 30000);
    }
}

TEST(Synthesizer, APitchSlideMovesFromOneEndToTheOther) {
    const std::vector<int16_t> samples =
        RenderSound(Parse(R"({"wave": "square", "frequency": 200, "frequency_end": 800, "hold": 1})"));
    // A tenth of the sound is 0.1 s, so 230 Hz gives 23 crossings and 770 Hz gives 77.
    const size_t tenth = samples.size() / 10;
    // The first tenth runs near 230 Hz, the last near 770 Hz.
    EXPECT_NEAR(RisingCrossings(samples, 0, tenth), 23, 2);
    EXPECT_NEAR(RisingCrossings(samples, samples.size() - tenth, samples.size()), 77, 2);
}

TEST(Synthesizer, TheEnvelopeRisesHoldsAndFallsAway) {
    // The four stages take 0.1 s each: attack to 0.1, decay to 0.2, hold to 0.3 and release to
    // 0.4. A square wave stays at its full height within each half period, so the peak of a short
    // window reads the envelope directly.
    const std::vector<int16_t> samples = RenderSound(Parse(
        R"({"wave": "square", "frequency": 500, "attack": 0.1, "decay": 0.1, "sustain": 0.5, "hold": 0.1,
            "release": 0.1, "volume": 1})"));
    const auto at = [](double seconds) { return static_cast<size_t>(seconds * kSoundSampleRate); };
    ASSERT_EQ(samples.size(), at(0.4));
    // A tenth of the way up the attack the level is about 0.1 * 32767 = 3277, under the bound.
    EXPECT_LT(Peak(samples, 0, at(0.01)), 4000);               // starts from silence
    EXPECT_GT(Peak(samples, at(0.095), at(0.105)), 31000);     // full at the top of the attack
    EXPECT_NEAR(Peak(samples, at(0.21), at(0.29)), 16384, 200);  // held at half
    // The last 5 ms are a twentieth of the release, which falls from half volume: 0.05 * 16384 is
    // about 819.
    EXPECT_LT(Peak(samples, at(0.395), at(0.4)), 1000);          // released to nothing
}

TEST(Synthesizer, ALowPassTakesTheEdgeOffAndAHighPassTheBody) {
    // The three sounds differ in their filter alone. A 300 Hz square wave has overtones at 900 Hz,
    // 1500 Hz and so on; the low-pass at 400 Hz weakens those, and the high-pass at 3000 Hz
    // weakens the fundamental, which carries most of the energy.
    const char* plain = R"({"wave": "square", "frequency": 300, "hold": 0.5, "volume": 1})";
    const char* low = R"({"wave": "square", "frequency": 300, "hold": 0.5, "volume": 1, "low_pass": 400})";
    const char* high = R"({"wave": "square", "frequency": 300, "hold": 0.5, "volume": 1, "high_pass": 3000})";
    const auto energy = [](const std::vector<int16_t>& samples) {
        // One squared sample can reach 2^30, so two of them would already overflow a 32-bit sum.
        double sum = 0.0;
        for (const int16_t sample : samples)
            sum += static_cast<double>(sample) * sample;
        return sum;
    };
    const double plainEnergy = energy(RenderSound(Parse(plain)));
    EXPECT_LT(energy(RenderSound(Parse(low))), plainEnergy * 0.7);
    EXPECT_LT(energy(RenderSound(Parse(high))), plainEnergy * 0.5);
}

TEST(Synthesizer, NoiseIsTheSameForTheSameSeedAndOtherForAnother) {
    const std::vector<int16_t> first = RenderSound(Parse(R"({"wave": "noise", "frequency": 5000, "seed": 3})"));
    EXPECT_EQ(first, RenderSound(Parse(R"({"wave": "noise", "frequency": 5000, "seed": 3})")));
    EXPECT_NE(first, RenderSound(Parse(R"({"wave": "noise", "frequency": 5000, "seed": 4})")));
    // Two silent renders would also be equal, so the noise must be shown to be audible.
    EXPECT_GT(Peak(first, 0, first.size()), 10000);
}

TEST(Synthesizer, APatternPlaysItsNotesOnTheGridAndALoopWrapsItsTail) {
    // Notes start at 0.5 s and 1.5 s and sound for 0.4 + 0.3 = 0.7 s, longer than a step of 0.5 s.
    // The first ends at 1.2 s. The second would end at 2.2 s, past the 2.0 s loop, so its last 0.2
    // s are mixed in at the start.
    const SoundParameters pattern = Parse(R"({"step_seconds": 0.5, "steps": 4, "loops": true, "voices": [
        {"wave": "sine", "frequency": 220, "hold": 0.4, "release": 0.3, "volume": 1,
         "notes": [null, 0, null, 12]}]})");
    const std::vector<int16_t> samples = RenderSound(pattern);
    const auto at = [](double seconds) { return static_cast<size_t>(seconds * kSoundSampleRate); };
    ASSERT_EQ(samples.size(), at(2.0));
    EXPECT_NEAR(RisingCrossings(samples, at(0.5), at(0.9)), 88, 2);   // 220 Hz for 0.4 s
    EXPECT_NEAR(RisingCrossings(samples, at(1.5), at(1.9)), 176, 2);  // an octave up
    EXPECT_EQ(Peak(samples, at(1.21), at(1.5)), 0);                   // a rest is silent
    // The last note's release rings past the end and is heard at the start of the loop.
    EXPECT_GT(Peak(samples, at(0.01), at(0.15)), 1000);
    EXPECT_EQ(Peak(samples, at(0.21), at(0.5)), 0);
    // A copy that differs in the loop flag alone: the tail is now kept at the end, and the length
    // grows from 2.0 s to 2.2 s.
    SoundParameters once = pattern;
    once.loops = false;
    EXPECT_EQ(RenderSound(once).size(), at(2.2));
}

}  // namespace
}  // namespace engine::testing
