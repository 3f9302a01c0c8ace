/*
 * Turns JSON into checked SoundParameters, refusing anything out of range instead of correcting
 * it. Loading reads the file's text, parses it to a document and hands that to
 * ParseSoundParameters, which treats it as a pattern when it has "voices" and as a single voice
 * otherwise. The readers below report a bad value by throwing, so they need no error returns. The
 * exception ends in ParseSoundParameters, where it becomes nullopt and a message. Rules that span
 * several fields are checked only after all fields are read.
 */
#include "engine/audio/sound_parameters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_file.h"
#include "engine/core/json_document.h"
#include "engine/core/json_numbers.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Carries a message up through the nested readers. ReadPattern catches it to add the voice's
// index, and ParseSoundParameters catches it for good, so it does not reach callers.
struct ParseFailure {
    std::string problem;
};

[[noreturn]] void Fail(std::string problem) {
    throw ParseFailure{std::move(problem)};
}

constexpr size_t kMaxVoices = 8;
constexpr int32_t kMaxSteps = 256;
constexpr int32_t kMaxSemitones = 48;
// Half of 22050 samples per second is 11025 Hz, the upper limit for frequencies, cut-offs and
// transposed notes.
constexpr float kNyquist = static_cast<float>(kSoundSampleRate) / 2.0f;

struct WaveName {
    std::string_view name;
    Waveform wave;
};
// Names match exactly, case included. ReadWave's error text spells out the same five, so a new
// wave has to be added in both places.
constexpr std::array<WaveName, 5> kWaveNames{{{"square", Waveform::Square},
                                              {"saw", Waveform::Saw},
                                              {"sine", Waveform::Sine},
                                              {"triangle", Waveform::Triangle},
                                              {"noise", Waveform::Noise}}};

std::string Quoted(std::string_view field) {
    return "\"" + std::string(field) + "\"";
}

std::string Shown(float value) {
    return json(value).dump();
}

// Both limits are themselves allowed. Every failure throws, so a returned number is within the
// range and callers store it unchecked.
float ReadBetween(const json& node, std::string_view field, float low, float high) {
    std::string problem;
    const std::optional<float> number = ReadJsonFloat(node, Quoted(field), &problem);
    if (!number)
        Fail(problem);
    if (*number < low)
        Fail(Quoted(field) + " is " + Shown(*number) + ", below " + Shown(low));
    if (*number > high)
        Fail(Quoted(field) + " is " + Shown(*number) + ", above " + Shown(high));
    return *number;
}

// A cut-off: 0 for none, else within what the sample rate can hold.
float ReadCutOff(const json& node, std::string_view field) {
    const float value = ReadBetween(node, field, 0.0f, kNyquist);
    // The range check has already let 0 to 11025 through; this closes the gap between "none" and
    // the lowest cut-off. So 0 and 10 pass, while 5 is refused.
    if (value != 0.0f && value < 10.0f)
        Fail(Quoted(field) + " is " + Shown(value) + ": 0 for none, or from 10 Hz");
    return value;
}

// A number written as 3.0 is refused too, since the JSON library holds it as floating point.
// `high` must not be negative, because it is cast to unsigned for the first comparison.
int64_t ReadInteger(const json& node, std::string_view field, int64_t low, int64_t high) {
    if (!node.is_number_integer())
        Fail(Quoted(field) + " must be a whole number");
    // Past int64's range a number is only held unsigned; read it as such before narrowing.
    if (node.is_number_unsigned() && node.get<uint64_t>() > static_cast<uint64_t>(high))
        Fail(Quoted(field) + " is " + node.dump() + ", above " + std::to_string(high));
    // Safe to narrow only after the unsigned check: 9223372036854775808 would otherwise turn
    // negative here and be reported as below the range.
    const int64_t value = node.get<int64_t>();
    if (value < low)
        Fail(Quoted(field) + " is " + node.dump() + ", below " + std::to_string(low));
    if (value > high)
        Fail(Quoted(field) + " is " + node.dump() + ", above " + std::to_string(high));
    return value;
}

// A value that is not a string and an unknown name end in the same error. Fail does not return, so
// no wave has to be made up for that path.
Waveform ReadWave(const json& node) {
    if (node.is_string()) {
        const std::string name = node.get<std::string>();
        for (const WaveName& known : kWaveNames) {
            if (known.name == name)
                return known.wave;
        }
    }
    Fail("\"wave\" is " + node.dump() + ", not one of \"square\", \"saw\", \"sine\", \"triangle\", \"noise\"");
}

// A null still takes up an entry, so an entry's index stays equal to its step in the grid. Offsets
// run from -48 to 48, four octaves either way.
std::vector<std::optional<int32_t>> ReadNotes(const json& node) {
    if (!node.is_array())
        Fail("\"notes\" must be a list of semitones or nulls");
    std::vector<std::optional<int32_t>> notes;
    for (size_t i = 0; i < node.size(); ++i) {
        if (node[i].is_null()) {
            notes.emplace_back();
            continue;
        }
        const std::string field = "notes[" + std::to_string(i) + "]";
        notes.emplace_back(static_cast<int32_t>(ReadInteger(node[i], field, -kMaxSemitones, kMaxSemitones)));
    }
    return notes;
}

// Fills `voice` from the fields of `node`; `isInPattern` allows "notes". Fields a voice has not are refused,
// so a misspelt one is never silently ignored.
void ReadVoiceField(SoundVoice& voice, const std::string& key, const json& value, bool isInPattern) {
    if (key == "wave") {
        voice.wave = ReadWave(value);
    } else if (key == "duty") {
        voice.duty = ReadBetween(value, key, 0.05f, 0.95f);
    } else if (key == "frequency") {
        voice.frequency = ReadBetween(value, key, 20.0f, kNyquist);
        // Without a "frequency_end" the pitch must stay level: a frequency of 880 alone gives 880
        // at both ends, not a slide to the default 440. A "frequency_end" read afterwards
        // overwrites this.
        voice.frequencyEnd = voice.frequency;
    } else if (key == "frequency_end") {
        voice.frequencyEnd = ReadBetween(value, key, 20.0f, kNyquist);
    } else if (key == "attack") {
        voice.attack = ReadBetween(value, key, 0.0f, kMaxSoundSeconds);
    } else if (key == "decay") {
        voice.decay = ReadBetween(value, key, 0.0f, kMaxSoundSeconds);
    } else if (key == "sustain") {
        voice.sustain = ReadBetween(value, key, 0.0f, 1.0f);
    } else if (key == "hold") {
        voice.hold = ReadBetween(value, key, 0.0f, kMaxSoundSeconds);
    } else if (key == "release") {
        voice.release = ReadBetween(value, key, 0.0f, kMaxSoundSeconds);
    } else if (key == "low_pass") {
        voice.lowPass = ReadCutOff(value, key);
    } else if (key == "high_pass") {
        voice.highPass = ReadCutOff(value, key);
    } else if (key == "volume") {
        voice.volume = ReadBetween(value, key, 0.0f, 1.0f);
    } else if (key == "seed") {
        // Zero is excluded because the noise generator's shifts and exclusive-ors would turn a
        // zero state into zero forever.
        voice.seed = static_cast<uint32_t>(ReadInteger(value, key, 1, std::numeric_limits<uint32_t>::max()));
    } else if (key == "notes" && isInPattern) {
        // In an effect "notes" fails this test and is refused as an unknown field.
        voice.notes = ReadNotes(value);
    } else {
        Fail("unknown field " + Quoted(key));
    }
}

SoundVoice ReadVoice(const json& node, bool isInPattern) {
    // Fields come in name order, so "frequency" (both ends) is read before "frequency_end".
    SoundVoice voice;
    for (const auto& [key, value] : node.items())
        ReadVoiceField(voice, key, value, isInPattern);
    // Each stage may be up to 30 s by itself, so the sum needs its own check. Stages not given
    // count with their defaults: an empty effect object passes, with its 0.1 s hold.
    if (voice.Seconds() > kMaxSoundSeconds)
        Fail("the envelope lasts " + Shown(voice.Seconds()) + " s, longer than " + Shown(kMaxSoundSeconds) + " s");
    // Reached, for example, when "hold" is 0 and attack, decay and release are left at their
    // default of 0.
    if (voice.Seconds() <= 0.0f)
        Fail("the envelope lasts no time: give \"hold\" or another stage a length");
    return voice;
}

// Keys come in name order, so "voices" is read after "steps", but the checks that compare the two
// wait until after the loop, where missing fields are known as well.
SoundParameters ReadPattern(const json& document) {
    SoundParameters parameters;
    parameters.isPattern = true;
    bool hasVoices = false;
    for (const auto& [key, value] : document.items()) {
        if (key == "step_seconds") {
            parameters.stepSeconds = ReadBetween(value, key, 0.01f, 2.0f);
        } else if (key == "steps") {
            parameters.steps = static_cast<int32_t>(ReadInteger(value, key, 1, kMaxSteps));
        } else if (key == "loops") {
            if (!value.is_boolean())
                Fail("\"loops\" must be true or false");
            parameters.loops = value.get<bool>();
        } else if (key == "voices") {
            if (!value.is_array() || value.empty() || value.size() > kMaxVoices)
                Fail("\"voices\" must be a list of 1 to " + std::to_string(kMaxVoices) + " voices");
            hasVoices = true;
            for (size_t i = 0; i < value.size(); ++i) {
                if (!value[i].is_object())
                    Fail("voice " + std::to_string(i) + " must be an object");
                // Rethrows with the index in front, counted from 0, as in: voice 1: unknown field
                // "pitch".
                try {
                    parameters.voices.push_back(ReadVoice(value[i], true));
                } catch (const ParseFailure& failure) {
                    Fail("voice " + std::to_string(i) + ": " + failure.problem);
                }
            }
        } else {
            Fail("unknown field " + Quoted(key));
        }
    }
    // Zero can stand for "not given" here, since the readers accept no step shorter than 0.01 s
    // and no count below 1.
    if (!hasVoices || parameters.stepSeconds == 0.0f || parameters.steps == 0)
        Fail("a pattern needs \"voices\", \"step_seconds\" and \"steps\"");
    // With steps of 0.125 s, 240 steps last exactly 30 s and pass, while 256 last 32 s and are
    // refused.
    const float length = parameters.stepSeconds * static_cast<float>(parameters.steps);
    if (length > kMaxSoundSeconds)
        Fail("the pattern lasts " + Shown(length) + " s, longer than " + Shown(kMaxSoundSeconds) + " s");
    for (size_t i = 0; i < parameters.voices.size(); ++i) {
        const SoundVoice& voice = parameters.voices[i];
        // A voice without "notes" has an empty list and fails here too, since there is at least
        // one step.
        if (voice.notes.size() != static_cast<size_t>(parameters.steps)) {
            Fail("voice " + std::to_string(i) + ": \"notes\" has " + std::to_string(voice.notes.size()) +
                 " steps, the pattern " + std::to_string(parameters.steps));
        }
        // Looping patterns are exempt because their tails wrap into the same buffer. For the
        // others the limit is counted from the end of the grid, a step later than the last note
        // can start.
        if (!parameters.loops && length + voice.Seconds() > kMaxSoundSeconds)
            Fail("voice " + std::to_string(i) + ": its last note rings past " + Shown(kMaxSoundSeconds) + " s");
        // The highest note must stay below half the sample rate, where it would fold back as a wrong tone.
        for (const std::optional<int32_t>& note : voice.notes) {
            // The higher end of the slide decides. Note 48 multiplies by 16: a voice at 440 Hz
            // reaches 7040 Hz and passes, one at 880 Hz would reach 14080 Hz and is refused.
            if (note && std::max(voice.frequency, voice.frequencyEnd) *
                                std::pow(2.0f, static_cast<float>(*note) / 12.0f) > kNyquist) {
                Fail("voice " + std::to_string(i) + ": note " + std::to_string(*note) + " is above " +
                     Shown(kNyquist) + " Hz");
            }
        }
    }
    return parameters;
}

}  // namespace

// `problem` may be null, and is left untouched on success. The message does not name the file;
// LoadSoundParameters puts that in front.
std::optional<SoundParameters> ParseSoundParameters(const json& document, std::string* problem) {
    try {
        if (!document.is_object())
            Fail("expected an object: an effect's fields, or a pattern's \"voices\"");
        // The mere presence of "voices" selects the pattern reader, which then refuses an effect's
        // fields at the top level.
        if (document.contains("voices"))
            return ReadPattern(document);
        SoundParameters parameters;
        parameters.voices.push_back(ReadVoice(document, false));
        return parameters;
    } catch (const ParseFailure& failure) {
        if (problem != nullptr)
            *problem = failure.problem;
    } catch (const json::exception& failure) {
        if (problem != nullptr)
            *problem = failure.what();
    }
    return std::nullopt;
}

// Reading, parsing and checking each leave their reason in `why`, and the first to fail ends the
// load through `report`.
std::optional<SoundParameters> LoadSoundParameters(const std::filesystem::path& file, std::string* problem) {
    const auto report = [&](const std::string& why) -> std::optional<SoundParameters> {
        if (problem != nullptr)
            *problem = "Sound parameters " + file.string() + ": " + why;
        return std::nullopt;
    };
    std::string why;
    const std::optional<std::string> text = ReadRegularFile(file, FileKind::Resource, &why);
    if (!text)
        return report(why);
    const std::optional<json> document = ParseJson(*text, &why);
    if (!document)
        return report(why);
    std::optional<SoundParameters> parameters = ParseSoundParameters(*document, &why);
    if (!parameters)
        return report(why);
    return parameters;
}

}  // namespace engine
