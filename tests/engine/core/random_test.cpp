// The global generator: ranges, both float ends, and replay from a seed.

#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"

namespace engine {
namespace {

TEST(RandomTest, IntegerRangeExcludesMaxAndGivesMinWhenEqual) {
    Random::Seed(7);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(Random::Range(2, 5));
    EXPECT_EQ(seen, (std::set<int32_t>{2, 3, 4}));
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(9, 3), 9);
    // The full span must not overflow.
    for (int i = 0; i < 100; ++i) {
        const int32_t value = Random::Range(INT32_MIN, INT32_MAX);
        EXPECT_LT(value, INT32_MAX);
    }
}

TEST(RandomTest, FloatRangeReachesBothEnds) {
    Random::Seed(11);
    bool sawMin = false;
    bool sawMax = false;
    // 24-bit resolution over [0, 1]: both ends come up within a few tens of millions draws at worst, so
    // test on a tiny range where each end maps to a wide share of the draws.
    for (int i = 0; i < 200000 && !(sawMin && sawMax); ++i) {
        const float value = Random::Range(1.0f, 1.0000001f);
        EXPECT_GE(value, 1.0f);
        EXPECT_LE(value, 1.0000001f);
        sawMin |= value == 1.0f;
        sawMax |= value == 1.0000001f;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, SameSeedReplaysTheSameDraws) {
    auto draws = [] {
        std::vector<float> values;
        for (int i = 0; i < 50; ++i)
            values.push_back(Random::Range(0.0f, 10.0f) + static_cast<float>(Random::Range(0, 100)));
        return values;
    };
    Random::Seed(42);
    const auto first = draws();
    Random::Seed(43);
    const auto other = draws();
    Random::Seed(42);
    EXPECT_EQ(draws(), first);
    EXPECT_NE(other, first);
}

}  // namespace
}  // namespace engine
