// Sound parameter files: each fault is refused with one line naming the file and what is wrong, and a file
// that cannot be read (a folder, too large) is refused the same way without being parsed.

#include "engine/audio/sound_parameters.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_file.h"
#include "tests/engine/core/scratch_assets.h"

namespace engine::testing {
namespace {

// A table of faulty parameter texts is written to a scratch folder one by one and loaded, and the
// message that comes back is compared whole. An entry holds a label for the trace, the file's text
// and the part of the message that follows the common prefix with the file's path. Faults that
// exist only on disk, where there is no text to judge, have a test of their own that checks just
// the prefix. The last test skips the file and gives parsed JSON straight to ParseSoundParameters,
// to check the values that come out of good input.
struct Fault {
    const char* name;
    std::string text;
    std::string problem;
};

// Wraps the text of one voice in a pattern. The default grid has 2 steps, so a voice needs two
// notes to get past the check on their number. A caller that passes rest replaces the whole grid
// and must give step_seconds and steps itself. An empty voice gives "voices": [], the case of no
// voices.
std::string Pattern(const std::string& voice, const std::string& rest = "\"step_seconds\": 0.1, \"steps\": 2") {
    return "{" + rest + ", \"voices\": [" + voice + "]}";
}

TEST(SoundParameters, EachFaultIsRefusedWithItsLine) {
    ScratchAssets folder;
    // Several entries sit just past a limit or need a sum. The broken JSON is 9 characters long,
    // so its end is met at byte 10. 1e39 fits a double but not a float, whose largest value is
    // about 3.4e38. Hold 20 and release 20 last 40 s, and 16 steps of 2 s last 32 s, both over 30
    // s. Note 24 is two octaves up, so 4000 Hz becomes 16000 Hz, above 11025 Hz although the
    // voice's own frequency is allowed. Note 49 is one semitone past four octaves of 12.
    const Fault faults[] = {
        {"not JSON", "{\"wave\": ", "malformed JSON at byte 10: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"a list", "[1, 2]", "expected an object: an effect's fields, or a pattern's \"voices\""},
        {"an unknown wave", R"({"wave": "hum"})",
         "\"wave\" is \"hum\", not one of \"square\", \"saw\", \"sine\", \"triangle\", \"noise\""},
        {"a misspelt field", R"({"atack": 0.1})", "unknown field \"atack\""},
        {"notes in an effect", R"({"notes": [0]})", "unknown field \"notes\""},
        {"a negative attack", R"({"attack": -1})", "\"attack\" is -1.0, below 0.0"},
        {"a text for a number", R"({"hold": "long"})", "\"hold\" must be a number"},
        {"a float's overflow", R"({"decay": 1e39})", "\"decay\" is 1e+39, outside the range of a float"},
        {"a frequency past half the rate", R"({"frequency": 20000})", "\"frequency\" is 20000.0, above 11025.0"},
        {"a cut-off below 10 Hz", R"({"low_pass": 3})", "\"low_pass\" is 3.0: 0 for none, or from 10 Hz"},
        {"a louder than full volume", R"({"volume": 1.5})", "\"volume\" is 1.5, above 1.0"},
        {"a seed of 0", R"({"wave": "noise", "seed": 0})", "\"seed\" is 0, below 1"},
        {"a fractional seed", R"({"seed": 1.5})", "\"seed\" must be a whole number"},
        {"a seed past 32 bits", R"({"seed": 18446744073709551615})", "\"seed\" is 18446744073709551615, above 4294967295"},
        {"an envelope of no time", R"({"hold": 0})", "the envelope lasts no time: give \"hold\" or another stage a length"},
        {"an envelope too long", R"({"hold": 20, "release": 20})", "the envelope lasts 40.0 s, longer than 30.0 s"},
        {"a pattern without steps", R"({"voices": [{"notes": []}]})",
         "a pattern needs \"voices\", \"step_seconds\" and \"steps\""},
        {"no voices", Pattern(""),
         "\"voices\" must be a list of 1 to 8 voices"},
        {"notes not matching the steps", Pattern(R"({"notes": [0]})"),
         "voice 0: \"notes\" has 1 steps, the pattern 2"},
        {"a note past four octaves", Pattern(R"({"notes": [0, 49]})"), "voice 0: \"notes[1]\" is 49, above 48"},
        {"a note above half the rate", Pattern(R"({"frequency": 4000, "notes": [0, 24]})"),
         "voice 0: note 24 is above 11025.0 Hz"},
        {"a fault inside a voice", Pattern(R"({"wave": "hum", "notes": [0, 0]})"),
         "voice 0: \"wave\" is \"hum\", not one of \"square\", \"saw\", \"sine\", \"triangle\", \"noise\""},
        {"a pattern too long", Pattern(R"({"notes": [0, 0]})", "\"step_seconds\": 2, \"steps\": 16"),
         "the pattern lasts 32.0 s, longer than 30.0 s"},
        {"loops not a flag", Pattern(R"({"notes": [0, 0]})", "\"step_seconds\": 0.1, \"steps\": 2, \"loops\": 1"),
         "\"loops\" must be true or false"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        folder.Write("audio/fault.json", fault.text);
        // Declared inside the loop, so a message left by the previous case cannot satisfy this
        // one.
        std::string problem;
        EXPECT_FALSE(LoadSoundParameters(folder.Root() / "audio/fault.json", &problem));
        EXPECT_EQ(problem, "Sound parameters " + folder.File("audio/fault.json") + ": " + fault.problem);
    }
}

TEST(SoundParameters, AFileThatCannotBeReadIsRefusedWithoutParsing) {
    ScratchAssets folder;
    // A folder with a .json name: the path exists, but there is no file content to read.
    std::filesystem::create_directories(folder.Root() / "audio/folder.json");
    // The text is a valid effect followed by spaces, which JSON allows at the end. It is 11 bytes
    // over the limit, so its size is the one thing to refuse it for.
    folder.Write("audio/huge.json", "{\"hold\": 1}" + std::string(MaxFileBytes(FileKind::Resource), ' '));
    for (const char* name : {"audio/folder.json", "audio/huge.json", "audio/missing.json"}) {
        SCOPED_TRACE(name);
        std::string problem;
        EXPECT_FALSE(LoadSoundParameters(folder.Root() / name, &problem));
        // rfind with position 0 can match only at the start, which makes this a starts-with test.
        // The reason after the prefix is left open and printed if the check fails.
        EXPECT_EQ(problem.rfind("Sound parameters " + folder.File(name) + ": ", 0), 0u) << problem;
    }
}

TEST(SoundParameters, AnEffectAndAPatternReadAsWritten) {
    std::string problem;
    const std::optional<SoundParameters> effect = ParseSoundParameters(
        nlohmann::json::parse(R"({"frequency_end": 300, "frequency": 600, "wave": "saw", "seed": 9})"), &problem);
    ASSERT_TRUE(effect) << problem;
    // A plain effect is stored as a single voice, the same shape a pattern uses. The size is
    // asserted because the lines below index voices[0].
    ASSERT_EQ(effect->voices.size(), 1u);
    EXPECT_FALSE(effect->isPattern);
    // "frequency" sets both ends, whichever order the fields are written in.
    EXPECT_EQ(effect->voices[0].frequency, 600.0f);
    EXPECT_EQ(effect->voices[0].frequencyEnd, 300.0f);
    EXPECT_EQ(effect->voices[0].wave, Waveform::Saw);
    EXPECT_EQ(effect->voices[0].seed, 9u);
    const std::optional<SoundParameters> pattern = ParseSoundParameters(
        nlohmann::json::parse(Pattern(R"({"notes": [null, -12]})", "\"step_seconds\": 0.1, \"steps\": 2, \"loops\": true")),
        &problem);
    ASSERT_TRUE(pattern) << problem;
    EXPECT_TRUE(pattern->isPattern);
    EXPECT_TRUE(pattern->loops);
    // A null note is a rest and reads as nullopt, which keeps it apart from note 0, the voice's
    // own frequency. Negative notes go below it: -12 is an octave down.
    EXPECT_EQ(pattern->voices[0].notes, (std::vector<std::optional<int32_t>>{std::nullopt, -12}));
}

}  // namespace
}  // namespace engine::testing
