/*
 * Writes 16-bit samples out as a WAV byte string, and reads one back by walking its chunks.
 * Reading has two steps joined by WavFormat: ReadWavFormat checks the chunks and records where the
 * samples lie, then WavSamplesAs16 indexes the bytes by that offset and size without checking them
 * again, so both must be given the same bytes. DecodeWav16 runs the two in one call and refuses
 * 8-bit files. Numbers are put together byte by byte, lowest first, so the machine's own byte
 * order does not matter.
 */
#include "engine/audio/wav_file.h"

namespace engine {
namespace {

void PutU32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xffu));
}

void PutU16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xffu));
    out.push_back(static_cast<char>((value >> 8) & 0xffu));
}

// The caller must know that four bytes exist from `at`, as indexing a string_view checks nothing.
// Each byte goes through unsigned char because a signed char of 0xff would widen to 0xffffffff and
// overwrite the higher bytes.
uint32_t GetU32(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

uint16_t GetU16(std::string_view bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                 (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

bool Fail(std::string* problem, std::string why) {
    if (problem != nullptr)
        *problem = std::move(why);
    return false;
}

}  // namespace

double WavFormat::Seconds() const {
    // Bytes in one frame, a sample for each channel: 4 for 16-bit stereo, so 176400 bytes at 44100
    // Hz are 44100 frames, or 1 second. A default WavFormat gives 0 here and must not reach the
    // division.
    const int32_t frameBytes = channels * bitsPerSample / 8;
    if (frameBytes <= 0 || sampleRate <= 0)
        return 0.0;
    return static_cast<double>(dataBytes / static_cast<size_t>(frameBytes)) / sampleRate;
}

std::string EncodeWav(const std::vector<int16_t>& samples, int32_t sampleRate, int32_t channels) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const auto blockAlign = static_cast<uint16_t>(channels * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data chunk
    // header make 36, then the samples.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1);  // plain PCM
    PutU16(out, static_cast<uint16_t>(channels));
    PutU32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second: 44100 Hz mono gives 88200.
    PutU32(out, static_cast<uint32_t>(sampleRate) * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataBytes);
    for (const int16_t sample : samples)
        PutU16(out, static_cast<uint16_t>(sample));
    return out;
}

std::optional<WavFormat> ReadWavFormat(std::string_view bytes, std::string* problem) {
    // The length is tested first because substr throws when its start is past the end.
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        Fail(problem, "not a WAV file (no RIFF/WAVE header)");
        return std::nullopt;
    }
    WavFormat format;
    bool hasFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const size_t size = GetU32(bytes, at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            // A longer format chunk is accepted; only its first 16 bytes are read and the step to
            // the next chunk passes over the rest.
            if (size < 16 || body + 16 > bytes.size()) {
                Fail(problem, "cut short in its format chunk");
                return std::nullopt;
            }
            if (GetU16(bytes, body) != 1) {
                Fail(problem, "not plain PCM (format " + std::to_string(GetU16(bytes, body)) + ")");
                return std::nullopt;
            }
            format.channels = GetU16(bytes, body + 2);
            // A stored rate above the int32_t range turns negative here and is refused by the
            // range check below.
            format.sampleRate = static_cast<int32_t>(GetU32(bytes, body + 4));
            format.bitsPerSample = GetU16(bytes, body + 14);
            if (format.channels < 1 || format.channels > 2) {
                Fail(problem, std::to_string(format.channels) + " channels; a sound is mono or stereo");
                return std::nullopt;
            }
            if (format.bitsPerSample != 8 && format.bitsPerSample != 16) {
                Fail(problem, std::to_string(format.bitsPerSample) + "-bit samples; a sound has 8 or 16");
                return std::nullopt;
            }
            if (format.sampleRate < 8000 || format.sampleRate > 96000) {
                Fail(problem, "a sample rate of " + std::to_string(format.sampleRate) + " Hz, outside 8000 to 96000");
                return std::nullopt;
            }
            hasFormat = true;
        } else if (id == "data") {
            if (!hasFormat) {
                Fail(problem, "its data comes before its format chunk");
                return std::nullopt;
            }
            // Cannot wrap below zero, since the loop condition puts `body` within the bytes.
            // Comparing `size` with this remainder also avoids a sum that could overflow.
            const size_t there = bytes.size() - body;
            if (size > there) {
                Fail(problem, "cut short: the data chunk says " + std::to_string(size) + " bytes, " +
                                  std::to_string(there) + " are there");
                return std::nullopt;
            }
            format.dataOffset = body;
            format.dataBytes = size;
            return format;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1u);
    }
    Fail(problem, hasFormat ? "no data chunk" : "no format chunk");
    return std::nullopt;
}

std::optional<std::vector<int16_t>> DecodeWav16(std::string_view bytes, WavFormat* format, std::string* problem) {
    const std::optional<WavFormat> read = ReadWavFormat(bytes, problem);
    if (!read)
        return std::nullopt;
    if (read->bitsPerSample != 16) {
        Fail(problem, "8-bit samples where 16-bit ones were expected");
        return std::nullopt;
    }
    // Written only after all checks have passed, so a refused file leaves the caller's `format` as
    // it was.
    if (format != nullptr)
        *format = *read;
    return WavSamplesAs16(bytes, *read);
}

std::vector<int16_t> WavSamplesAs16(std::string_view bytes, const WavFormat& format) {
    if (format.bitsPerSample == 16) {
        // Halving rounds down, so an odd last byte is dropped: 5 bytes give 2 samples.
        std::vector<int16_t> samples(format.dataBytes / 2);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(GetU16(bytes, format.dataOffset + 2 * i));
        return samples;
    }
    std::vector<int16_t> samples(format.dataBytes);
    for (size_t i = 0; i < samples.size(); ++i) {
        const auto byte = static_cast<uint8_t>(bytes[format.dataOffset + i]);
        // Moves the middle to zero, then scales to 16 bits: 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        samples[i] = static_cast<int16_t>((static_cast<int32_t>(byte) - 128) * 256);
    }
    return samples;
}

}  // namespace engine
