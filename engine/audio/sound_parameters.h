#pragma once
// What a sound is made of, as assets/audio/<name>.json describes it. An effect is one voice: a wave, its
// pitch sliding from `frequency` to `frequency_end`, shaped by an attack-decay-sustain-release envelope and
// a low- and high-pass filter. A pattern (the music loop, the fanfare) is a few such voices playing notes on
// a grid of steps; each note is the voice's sound a number of semitones above its `frequency`.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class Waveform : int32_t { Square = 0, Saw = 1, Sine = 2, Triangle = 3, Noise = 4 };

struct SoundVoice {
    Waveform wave = Waveform::Square;
    float duty = 0.5f;            // the square's high share of each period, 0.05 to 0.95
    float frequency = 440.0f;     // Hz at the start
    float frequencyEnd = 440.0f;  // Hz at the end: a slide up or down, the same for none
    float attack = 0.0f;          // seconds rising to full
    float decay = 0.0f;           // seconds falling to the sustain level
    float sustain = 1.0f;         // level held, 0 to 1
    float hold = 0.1f;            // seconds the sustain level is held
    float release = 0.0f;         // seconds falling to silence
    float lowPass = 0.0f;         // cut-off in Hz; 0 for none
    float highPass = 0.0f;        // cut-off in Hz; 0 for none
    float volume = 0.5f;          // 0 to 1
    uint32_t seed = 1;            // the noise's start, so noise is the same on every render
    // Patterns only: one entry per step, a semitone offset or nullopt for a rest.
    std::vector<std::optional<int32_t>> notes;

    float Seconds() const { return attack + decay + hold + release; }
};

struct SoundParameters {
    // One voice for an effect; one or more for a pattern.
    std::vector<SoundVoice> voices;
    bool isPattern = false;
    float stepSeconds = 0.0f;  // patterns: the grid
    int32_t steps = 0;         // patterns: how many steps one pass lasts
    // Patterns that loop (the music) wrap a note that rings past the end round to the start, so the loop
    // has no seam; others (the fanfare) are as long as their last note.
    bool loops = false;
};

// Sound files are rendered at this rate, mono.
constexpr int32_t kSoundSampleRate = 22050;
// No sound is longer: a wrong number cannot ask for gigabytes of samples.
constexpr float kMaxSoundSeconds = 30.0f;

// The parameters in `document`; nullopt with the problem in `problem` ("\"attack\" is -1, below 0").
std::optional<SoundParameters> ParseSoundParameters(const nlohmann::json& document, std::string* problem);

// Reads and parses a parameter file (a regular file, at most a resource's size). nullopt with one line in
// `problem`, naming the file: "Sound parameters assets/audio/chip.json: \"wave\" is \"hum\", ...".
std::optional<SoundParameters> LoadSoundParameters(const std::filesystem::path& file, std::string* problem);

}  // namespace engine
