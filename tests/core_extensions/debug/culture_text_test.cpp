// Row texts under a device culture that writes a decimal comma (a numpunct facet of our own, so no
// installed locale is needed): integers and floats follow it, vectors keep "." everywhere, and none of
// them groups thousands.

#include <gtest/gtest.h>

#include <locale>
#include <string>

#include "core_extensions/debug/gui_rows.h"
#include "core_extensions/debug/number_text.h"

namespace CoreExtensions {
namespace {

class CommaCulture final : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Makes the comma culture the device's for one test.
class CommaDevice : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::locale::global(std::locale(std::locale::classic(), new CommaCulture));
    }
    void TearDown() override { std::locale::global(previous); }

    std::locale previous;
};

TEST_F(CommaDevice, FloatsAndIntegersFollowTheDeviceVectorsDoNot) {
    EXPECT_EQ(ValueText(0.5f), "0,5");
    EXPECT_EQ(ValueText(-1234.5f), "-1234,5");
    EXPECT_EQ(ValueText(1.0f / 3.0f), "0,3333333");
    EXPECT_EQ(ValueText(12345678.0f), "1,234568E+07");
    EXPECT_EQ(ValueText(int32_t{1234567}), "1234567");
    EXPECT_EQ(ValueText(int32_t{-42}), "-42");
    EXPECT_EQ(Vector3Text({1.0f, 0.5f, -2.0f}), "X:1 Y:0.5 Z:-2");
    EXPECT_EQ(Vector2Text({1.5f, -2.0f}), "X:1.5 Y:-2");
    EXPECT_EQ(Vector3Text({1234.5f, 0.0f, 0.25f}), "X:1234.5 Y:0 Z:0.25");
    // Fixed texts of the debug panel and the frame counter read the same on every device.
    EXPECT_EQ(FixedText(1.5, 1), "1.5");
}

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

TEST(FixedText, RoundsHalfAwayFromZero) {
    const FixedCase cases[] = {{1.5, 1, "1.5"},      {2.0, 1, "2.0"},     {0.25, 1, "0.3"},
                               {16.6666, 1, "16.7"}, {33.333, 1, "33.3"}, {59.5, 0, "60"},
                               {60.4, 0, "60"},      {0.0, 1, "0.0"},     {-0.01, 1, "0.0"},
                               {-1.25, 1, "-1.3"},   {1000.0, 0, "1000"}};
    for (const FixedCase& c : cases)
        EXPECT_EQ(FixedText(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
}

TEST(ValueText, FlagsReadTrueAndFalse) {
    EXPECT_EQ(ValueText(true), "True");
    EXPECT_EQ(ValueText(false), "False");
}

}  // namespace
}  // namespace CoreExtensions
