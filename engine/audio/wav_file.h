#pragma once
// 16-bit PCM WAV files: the form the synthesiser writes its sounds in, and the checks a sound file passes
// before it is handed to the mixer, so a file that is not a WAV or was cut short is refused with a reason
// instead of being played as noise.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A whole WAV file holding `samples` (interleaved when `channels` is 2) at `sampleRate`.
std::string EncodeWav(const std::vector<int16_t>& samples, int32_t sampleRate, int32_t channels = 1);

struct WavFormat {
    int32_t channels = 0;
    int32_t sampleRate = 0;
    int32_t bitsPerSample = 0;
    size_t dataOffset = 0;  // where the samples start in the file
    size_t dataBytes = 0;

    double Seconds() const;
};

// The format of the WAV in `bytes`: plain PCM, 8 or 16 bits, mono or stereo, 8 kHz to 96 kHz, with a data
// chunk all there. nullopt with the reason in `problem`: "not a WAV file (no RIFF/WAVE header)", "cut
// short: the data chunk says 4000 bytes, 120 are there", ...
std::optional<WavFormat> ReadWavFormat(std::string_view bytes, std::string* problem);

// The samples of a WAV whose `format` ReadWavFormat gave, as 16-bit ones: 8-bit samples (unsigned, centred
// on 128) are widened, as a mixer plays them.
std::vector<int16_t> WavSamplesAs16(std::string_view bytes, const WavFormat& format);

// The 16-bit samples of a file EncodeWav wrote (or any 16-bit PCM WAV); nullopt as ReadWavFormat.
std::optional<std::vector<int16_t>> DecodeWav16(std::string_view bytes, WavFormat* format, std::string* problem);

}  // namespace engine
