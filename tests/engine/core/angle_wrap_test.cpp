// Angles read back at the seam of the circle: at and just below 0 and 360, where a wrap that is off by one
// float hands out 360 (outside the half-open range) or jumps a whole turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

struct WrapCase {
    const char* name;
    float degrees;
    float wrapped;
};

void PrintTo(const WrapCase& wrapCase, std::ostream* out) {
    *out << wrapCase.name;
}

const std::vector<WrapCase> kWrapCases = {
    {"Zero", 0.0f, 0.0f},
    {"NegativeZero", -0.0f, 0.0f},
    // 360 minus the smallest float is 360 again: the seam itself, which must read as 0.
    {"TheSmallestAngleBelowZero", -std::numeric_limits<float>::denorm_min(), 0.0f},
    {"ATinyAngleBelowZero", -1e-6f, 0.0f},
    {"AThousandthBelowZero", -0.001f, 359.999f},
    {"HalfADegreeBelowZero", -0.5f, 359.5f},
    {"AFullTurn", 360.0f, 0.0f},
    {"TheLastFloatBelow360", std::nextafter(360.0f, 0.0f), std::nextafter(360.0f, 0.0f)},
    {"HalfADegreeBelow360", 359.5f, 359.5f},
    {"JustAboveAFullTurn", 360.5f, 0.5f},
    {"TwoTurnsBack", -720.0f, 0.0f},
    {"OneTurnBackAndALittle", -360.25f, 359.75f},
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, AnglesLandInZeroTo360AndKeepTheirPlaceOnTheCircle) {
    const float wrapped = WrapDegrees(GetParam().degrees);
    EXPECT_GE(wrapped, 0.0f);
    EXPECT_LT(wrapped, 360.0f);
    EXPECT_FLOAT_EQ(wrapped, GetParam().wrapped);
}

INSTANTIATE_TEST_SUITE_P(Seam, WrapTest, ::testing::ValuesIn(kWrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same seam through a transform: a yaw written just below 0 or 360 reads back just below 360 (or as 0
// once float rounding has reached the seam), never 360 and never negative.
TEST(EulerSeam, AYawJustBelowZeroOr360ReadsBackJustBelow360) {
    Harness harness;
    Transform& transform = harness.GetScene().CreateObject("Turned").GetTransform();
    const struct {
        float yaw;
        float readBack;
        float tolerance;
    } cases[] = {
        {0.0f, 0.0f, 1e-4f},       {-0.01f, 359.99f, 1e-3f}, {-0.5f, 359.5f, 1e-3f},
        {359.99f, 359.99f, 1e-3f}, {360.0f, 0.0f, 1e-3f},    {-359.5f, 0.5f, 1e-3f},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.yaw);
        transform.SetEulerAngles({0.0f, entry.yaw, 0.0f});
        const glm::vec3 angles = transform.EulerAngles();
        EXPECT_GE(angles.y, 0.0f);
        EXPECT_LT(angles.y, 360.0f);
        // Rounding may land a hair's breadth either side of the seam; both sides are the same heading.
        const float apart = std::abs(angles.y - entry.readBack);
        EXPECT_LT(std::min(apart, 360.0f - apart), entry.tolerance) << angles.y;
        for (const float other : {angles.x, angles.z}) {
            EXPECT_GE(other, 0.0f);
            EXPECT_LT(other, 360.0f);
        }
    }
}

}  // namespace
}  // namespace engine
