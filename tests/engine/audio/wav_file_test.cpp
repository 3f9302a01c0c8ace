// WAV files: what EncodeWav writes reads back the same, and a file that is not a WAV, is cut short or holds
// a format the mixer should not be handed is refused with its reason.

#include "engine/audio/wav_file.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

// EncodeWav makes the bytes for both tests. One decodes them again and compares samples and
// format; the other damages a good file in one place per case and checks the exact reason
// ReadWavFormat gives. The damage is done at fixed offsets, so it depends on the 44-byte header
// that the first test pins down.
TEST(WavFile, WhatIsWrittenReadsBack) {
    // Both ends of the 16-bit range and the values around zero are here, where a slip in sign or
    // byte order would show.
    const std::vector<int16_t> samples{0, 1, -1, 32767, -32768, 1234};
    const std::string bytes = EncodeWav(samples, 22050);
    ASSERT_EQ(bytes.size(), 44u + 12u);
    WavFormat format;
    std::string problem;
    EXPECT_EQ(DecodeWav16(bytes, &format, &problem), samples) << problem;
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.sampleRate, 22050);
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_EQ(format.dataOffset, 44u);
}

TEST(WavFile, BrokenFilesAreRefusedWithTheirReason) {
    // 100 samples make 200 data bytes after the 44-byte header, so a cut at 100 leaves 100 - 44 =
    // 56 of them.
    const std::string good = EncodeWav(std::vector<int16_t>(100, 5), 22050);
    // Changes one byte in a copy, so good stays whole for the next case. Header numbers are
    // little-endian, so for a small field the low byte is enough. The sample rate takes four
    // bytes: 24 becomes 1 and the other three are zeroed.
    const auto withByte = [&good](size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;
    };
    const Case cases[] = {
        {"empty", "", "not a WAV file (no RIFF/WAVE header)"},
        {"a JSON file", "{\"wave\": \"square\"}", "not a WAV file (no RIFF/WAVE header)"},
        {"cut in its samples", good.substr(0, 100), "cut short: the data chunk says 200 bytes, 56 are there"},
        {"cut in its header", good.substr(0, 30), "cut short in its format chunk"},
        {"no data chunk", good.substr(0, 36), "no data chunk"},
        {"compressed", withByte(20, 2), "not plain PCM (format 2)"},
        {"six channels", withByte(22, 6), "6 channels; a sound is mono or stereo"},
        {"24-bit", withByte(34, 24), "24-bit samples; a sound has 8 or 16"},
        {"a rate of 1 Hz", withByte(24, 1).replace(25, 3, std::string(3, '\0')),
         "a sample rate of 1 Hz, outside 8000 to 96000"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::string problem;
        EXPECT_FALSE(ReadWavFormat(test.bytes, &problem));
        EXPECT_EQ(problem, test.problem);
    }
}

}  // namespace
}  // namespace engine::testing
