#pragma once
// Finding the race's sounds in what the mixer played. SDL's disk audio driver writes the mix as the device
// would play it: 44.1 kHz, 16-bit, stereo, interleaved, from the moment the device opened. Each effect is
// known to the sample (its WAV, 22.05 kHz mono), so it is looked for by normalised cross-correlation: the
// output (both channels summed, two frames averaged into one at the WAV's rate) against the WAV's opening,
// at every lag around the moment the game logged; where the correlation peaks is where the sound starts,
// and how high it peaks says whether it is that sound at all. A silence is every sample exactly 0.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/wav_file.h"

namespace listening_test {

// The mixer's output and the effects' rate.
constexpr int kOutputRate = 44100;
constexpr int kEffectRate = 22050;

struct MixedOutput {
    // Interleaved left, right.
    std::vector<int16_t> samples;
    // Left plus right at kEffectRate: the n-th entry stands for output frames 2n and 2n + 1.
    std::vector<float> mono;

    size_t Frames() const { return samples.size() / 2; }
    // Whether frames [from, to) (clamped to the output) are all exactly silent.
    bool IsSilent(size_t from, size_t to) const {
        to = std::min(to, Frames());
        for (size_t i = from * 2; i < to * 2; ++i) {
            if (samples[i] != 0)
                return false;
        }
        return true;
    }
};

inline std::optional<MixedOutput> ReadDiskOutput(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MixedOutput output;
    output.samples.resize(bytes.size() / sizeof(int16_t));
    std::copy_n(bytes.data(), output.samples.size() * sizeof(int16_t),
                reinterpret_cast<char*>(output.samples.data()));
    output.mono.resize(output.Frames() / 2);
    for (size_t n = 0; n < output.mono.size(); ++n) {
        const size_t at = n * 4;
        output.mono[n] =
            (static_cast<float>(output.samples[at]) + static_cast<float>(output.samples[at + 1]) +
             static_cast<float>(output.samples[at + 2]) + static_cast<float>(output.samples[at + 3])) /
            2.0f;
    }
    return output;
}

// An effect's samples (mono, kEffectRate); nullopt for a file that is not one.
inline std::optional<std::vector<float>> ReadEffect(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::WavFormat format;
    std::string problem;
    const auto samples = engine::DecodeWav16(bytes, &format, &problem);
    if (!samples || format.channels != 1 || format.sampleRate != kEffectRate)
        return std::nullopt;
    return std::vector<float>(samples->begin(), samples->end());
}

struct Found {
    // Where the effect starts in the output (output frames), and from the moment searched from (s).
    int64_t frame = 0;
    double secondsAfter = 0.0;
    // The normalised correlation there: 1 for the effect alone, less under other sounds.
    double correlation = 0.0;
};

// Looks for `effect` starting anywhere from `before` seconds ahead of output frame `from` to `after`
// seconds past it, matching `span` seconds of it (an effect shorter than that counts as silent after
// its end, so a short click cannot pass for a longer sound by matching its opening alone).
inline Found FindEffect(const MixedOutput& output, const std::vector<float>& effect, int64_t from,
                        double before, double after, double span) {
    const auto count = static_cast<size_t>(span * kEffectRate);
    double effectEnergy = 0.0;
    for (size_t i = 0; i < std::min(count, effect.size()); ++i)
        effectEnergy += static_cast<double>(effect[i]) * effect[i];
    Found best;
    best.correlation = -1.0;
    const int64_t origin = from / 2;
    const auto first = origin - static_cast<int64_t>(before * kEffectRate);
    const auto last = origin + static_cast<int64_t>(after * kEffectRate);
    for (int64_t lag = std::max<int64_t>(first, 0); lag <= last; ++lag) {
        if (static_cast<size_t>(lag) + count > output.mono.size())
            break;
        double product = 0.0;
        double energy = 0.0;
        for (size_t i = 0; i < count; ++i) {
            const double sample = output.mono[static_cast<size_t>(lag) + i];
            if (i < effect.size())
                product += sample * effect[i];
            energy += sample * sample;
        }
        const double correlation =
            energy > 0.0 && effectEnergy > 0.0 ? product / std::sqrt(energy * effectEnergy) : 0.0;
        if (correlation > best.correlation) {
            best.correlation = correlation;
            best.frame = lag * 2;
        }
    }
    best.secondsAfter = static_cast<double>(best.frame - from) / kOutputRate;
    return best;
}

// The span an effect is matched over: its opening, at most 0.15 s.
inline double SpanOf(const std::vector<float>& effect) {
    return std::min(0.15, static_cast<double>(effect.size()) / kEffectRate);
}

}  // namespace listening_test
