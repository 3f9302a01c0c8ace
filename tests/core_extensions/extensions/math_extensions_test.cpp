// Division with a fallback: truncation toward zero, zero divisors, the one quotient that does not fit.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core_extensions/extensions/math_extensions.h"
#include "engine/core/log.h"

namespace CoreExtensions {
namespace {

using ME = MathExtensions;

// Checks integer and float division against exact results, with the log captured around the
// integer calls to tell the quiet fallback from the reported one. A zero divisor returns the
// fallback without a log line, while the one integer quotient that overflows returns it and logs
// an error. The float form falls back for a zero of either sign and otherwise follows IEEE
// arithmetic.
TEST(SafeDivideInteger, TruncatesTowardZeroOrGivesTheFallback) {
    struct Case {
        int32_t a, b, fallback, expected;
    };
    const std::vector<Case> cases = {
        {7, 2, 0, 3},
        {-7, 2, 0, -3},
        {7, -2, 0, -3},
        {-7, -2, 0, 3},
        {7, 0, 9, 9},
        {0, 5, 9, 0},
        {std::numeric_limits<int32_t>::max(), -1, 0, -std::numeric_limits<int32_t>::max()},
    };
    engine::LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(ME::SafeDivideInteger(c.a, c.b, c.fallback), c.expected) << c.a << " / " << c.b;
    // With the third argument left out, a zero divisor gives 0.
    EXPECT_EQ(ME::SafeDivideInteger(7, 0), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SafeDivideInteger, TheQuotientThatDoesNotFitLogsAndGivesTheFallback) {
    engine::LogCapture log;
    // The 32-bit range is -2147483648 to 2147483647, so the true quotient 2147483648 is one too
    // large.
    EXPECT_EQ(ME::SafeDivideInteger(std::numeric_limits<int32_t>::min(), -1, 4), 4);
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"SafeDivideInteger: -2147483648 / -1 does not fit a 32-bit integer"});
}

TEST(SafeDivideFloat, OnlyAZeroDivisorGivesTheFallback) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ME::SafeDivideFloat(1, 0), 0.0f);
    // Negative zero compares equal to zero, so this gives the fallback 5 instead of minus
    // infinity.
    EXPECT_EQ(ME::SafeDivideFloat(1, -0.0f, 5), 5.0f);
    EXPECT_EQ(ME::SafeDivideFloat(1, 4), 0.25f);
    EXPECT_EQ(ME::SafeDivideFloat(1, inf, 5), 0.0f);
    // A NaN divisor is not equal to zero, so the fallback is not used; NaN also differs from
    // itself, hence isnan instead of an equality check.
    EXPECT_TRUE(std::isnan(ME::SafeDivideFloat(1, std::nanf(""), 5)));
    EXPECT_EQ(ME::SafeDivideFloat(-3, 2), -1.5f);
}

}  // namespace
}  // namespace CoreExtensions
