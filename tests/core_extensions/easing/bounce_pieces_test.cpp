// The bounce curves piece by piece: a sample on each side of every threshold of the bounce-out table, so
// a threshold moved or a coefficient mistyped in any piece shows, and the in and in-out curves built from
// it on both halves. Expected values are the table's polynomials worked out exactly, not run through the
// code.

#include "core_extensions/easing/easing.h"

#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace CoreExtensions {
namespace {

using EaseType = Easing::EaseType;

struct BounceSample {
    const char* piece;
    EaseType type;
    float p;
    double expected;
};

void PrintTo(const BounceSample& sample, std::ostream* out) {
    *out << sample.piece << " at " << sample.p;
}

const std::vector<BounceSample> kBounceSamples = {
    // Out: 121p^2/16 below 4/11.
    {"out, first drop", EaseType::BounceEaseOut, 0.2f, 0.3025},
    {"out, first drop just before 4/11", EaseType::BounceEaseOut, 0.36f, 0.9801},
    // (363/40)p^2 - (99/10)p + 17/5 from 4/11 to 8/11; its lowest point is 0.7 at 6/11.
    {"out, second bounce just after 4/11", EaseType::BounceEaseOut, 0.37f, 0.9793675},
    {"out, second bounce", EaseType::BounceEaseOut, 0.5f, 0.71875},
    {"out, second bounce at its lowest", EaseType::BounceEaseOut, 6.0f / 11.0f, 0.7},
    {"out, second bounce just before 8/11", EaseType::BounceEaseOut, 0.72f, 0.97648},
    // (4356/361)p^2 - (35442/1805)p + 16061/1805 from 8/11 to 9/10.
    {"out, third bounce just after 8/11", EaseType::BounceEaseOut, 0.74f, 0.9754282548},
    {"out, third bounce", EaseType::BounceEaseOut, 0.8f, 0.9122437673},
    {"out, third bounce near its lowest", EaseType::BounceEaseOut, 0.8136f, 0.9100000160},
    {"out, third bounce just before 9/10", EaseType::BounceEaseOut, 0.89f, 0.9803645429},
    // (54/5)p^2 - (513/25)p + 268/25 from 9/10 on.
    {"out, last bounce just after 9/10", EaseType::BounceEaseOut, 0.91f, 0.99028},
    {"out, last bounce at its lowest", EaseType::BounceEaseOut, 0.95f, 0.973},
    {"out, last bounce", EaseType::BounceEaseOut, 0.99f, 0.99028},
    // In: 1 - out(1 - p), so its pieces run in the other order.
    {"in, last bounce", EaseType::BounceEaseIn, 0.05f, 0.027},
    {"in, third bounce", EaseType::BounceEaseIn, 0.2f, 0.0877562327},
    {"in, second bounce at its highest", EaseType::BounceEaseIn, 5.0f / 11.0f, 0.3},
    {"in, second bounce", EaseType::BounceEaseIn, 0.5f, 0.28125},
    {"in, first rise", EaseType::BounceEaseIn, 0.7f, 0.319375},
    {"in, first rise near the end", EaseType::BounceEaseIn, 0.9f, 0.924375},
    // In-out: the in curve squeezed into the first half, the out curve into the second.
    {"in-out, first half, last bounce", EaseType::BounceEaseInOut, 0.1f, 0.0438781163},
    {"in-out, first half, second bounce", EaseType::BounceEaseInOut, 0.25f, 0.140625},
    {"in-out, first half, first rise", EaseType::BounceEaseInOut, 0.45f, 0.4621875},
    {"in-out, second half, first drop", EaseType::BounceEaseInOut, 0.55f, 0.5378125},
    {"in-out, second half, second bounce", EaseType::BounceEaseInOut, 0.75f, 0.859375},
    {"in-out, second half, third bounce", EaseType::BounceEaseInOut, 0.9f, 0.9561218837},
};

class BouncePieceTest : public ::testing::TestWithParam<BounceSample> {};

TEST_P(BouncePieceTest, EachPieceOfTheTableGivesItsOwnValue) {
    const BounceSample& sample = GetParam();
    // Single-precision arithmetic on coefficients near 20: a few units in the last place.
    EXPECT_NEAR(Easing::Interpolate(sample.p, sample.type), sample.expected, 2e-6);
    switch (sample.type) {
        case EaseType::BounceEaseIn:
            EXPECT_NEAR(Easing::BounceEaseIn(sample.p), sample.expected, 2e-6);
            break;
        case EaseType::BounceEaseOut:
            EXPECT_NEAR(Easing::BounceEaseOut(sample.p), sample.expected, 2e-6);
            break;
        default:
            EXPECT_NEAR(Easing::BounceEaseInOut(sample.p), sample.expected, 2e-6);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BouncePieceTest, ::testing::ValuesIn(kBounceSamples),
                         [](const ::testing::TestParamInfo<BounceSample>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.piece)) {
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             }
                             return name + "_" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace CoreExtensions
