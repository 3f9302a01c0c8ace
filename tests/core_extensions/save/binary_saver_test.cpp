// The binary saver's reader against corrupt and truncated files: each gives "Deserialization failed due to: "
// with what was wrong and where, raises, allocates nothing for a length the file cannot hold, and leaves
// the file as it was.

#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "core_extensions/save/binary_saver.h"
#include "engine/core/log.h"
#include "tests/core_extensions/save/save_test_data.h"

namespace CoreExtensions::testing {
namespace {

namespace fs = std::filesystem;
using Data = Progress<>;

// Where the fields of SampleProgress() sit in its 88 bytes.
constexpr size_t kNameLengthAt = 8;     // uint64, then the 5 bytes of "Ayşe"
// The name's 5 bytes take 16 to 20, as "ş" is two bytes in UTF-8.
constexpr size_t kStarsLengthAt = 21;   // uint64, then three int32
// The stars end at 29 + 3 * 4 = 41 and the map's own count fills 41 to 48. "falls" comes first
// because std::map iterates in key order, not in the order of the initializer.
constexpr size_t kCounterKeyAt = 49;    // uint64 length of "falls"
// Each map entry takes 8 + 5 + 4 = 17 bytes, so the two end at 49 + 34 = 83; the medal's int32
// fills 83 to 86.
constexpr size_t kTutorialFlagAt = 87;  // one byte
constexpr size_t kSampleSize = 88;

// Works on its own copy, so the caller's bytes stay good for the next case. The string must hold
// at least `at` + 8 bytes.
std::string WithUint64At(std::string bytes, size_t at, uint64_t value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
    return bytes;
}

class BinarySaverTest : public ::testing::Test {
protected:
    engine::Harness harness;
    BinarySaver<Data> saver;

    fs::path File() const { return harness.DataDirectory() / "data.bin"; }
};

// Fails first when a field is added to or moved in Progress, which shifts the offsets that the
// corrupt cases patch.
TEST_F(BinarySaverTest, TheSampleHasTheLayoutTheTableBelowAssumes) {
    saver.Save(SampleProgress());
    const std::string bytes = ReadBytes(File());
    ASSERT_EQ(bytes.size(), kSampleSize);
    uint64_t nameLength = 0;
    std::memcpy(&nameLength, bytes.data() + kNameLengthAt, sizeof nameLength);
    EXPECT_EQ(nameLength, 5u);
    EXPECT_EQ(bytes[kTutorialFlagAt], 1);
}

TEST_F(BinarySaverTest, CorruptAndTruncatedFilesFailWithTheReason) {
    saver.Save(SampleProgress());
    const std::string good = ReadBytes(File());
    ASSERT_EQ(good.size(), kSampleSize);
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    std::string badFlag = good;
    badFlag[kTutorialFlagAt] = 2;
    // The position in a length failure is the one just after the length: the name's is read from
    // bytes 8 to 15, hence "before byte 16" with 88 - 16 = 72 left. Items count by size: 20 stars
    // need 80 bytes, but only 88 - 29 = 59 follow.
    const Case cases[] = {
        {"empty", "", "the data ends early: 4 bytes needed at byte 0, 0 left"},
        {"cut inside the first number", good.substr(0, 3),
         "the data ends early: 4 bytes needed at byte 0, 3 left"},
        {"cut inside the name", good.substr(0, 18),
         "a length of 5 before byte 16 is more than the 2 bytes left"},
        {"cut before the last byte", good.substr(0, kSampleSize - 1),
         "the data ends early: 1 byte needed at byte 87, 0 left"},
        {"name length of a terabyte", WithUint64At(good, kNameLengthAt, uint64_t{1} << 40),
         "a length of 1099511627776 before byte 16 is more than the 72 bytes left"},
        {"name length of all ones", WithUint64At(good, kNameLengthAt, ~uint64_t{0}),
         "a length of 18446744073709551615 before byte 16 is more than the 72 bytes left"},
        {"more stars than bytes for them", WithUint64At(good, kStarsLengthAt, 20),
         "a length of 20 items of 4 bytes before byte 29 is more than the 59 bytes left"},
        {"map key length past the end", WithUint64At(good, kCounterKeyAt, 40),
         "a length of 40 before byte 57 is more than the 31 bytes left"},
        {"flag byte that is no flag", badFlag, "byte 87 holds 2, not a flag (0 or 1)"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        WriteBytes(File(), testCase.bytes);
        engine::LogCapture log;

        try {
            saver.Load();
            // Does not end the test, so the remaining cases still run.
            ADD_FAILURE() << "no failure raised";
        } catch (const cereal::Exception& failure) {
            EXPECT_STREQ(failure.what(), testCase.reason);
        }

        EXPECT_EQ(log.Errors(),
                  std::vector<std::string>{std::string("Deserialization failed due to: ") + testCase.reason});
        // An existing empty file must fail too and stay empty, not be filled as on a first load.
        EXPECT_EQ(ReadBytes(File()), testCase.bytes);
    }
}

TEST_F(BinarySaverTest, BytesAfterTheObjectAreNotRead) {
    saver.Save(SampleProgress());
    // The ten extra bytes start at byte 88, just past the flag where reading stops.
    WriteBytes(File(), ReadBytes(File()) + "older tail");
    EXPECT_EQ(saver.Load(), SampleProgress());
}

}  // namespace
}  // namespace CoreExtensions::testing
