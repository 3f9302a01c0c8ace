// Floats from JSON numbers: every value a float holds comes through (rounded), and nothing that would
// become infinity or NaN does.

#include "engine/core/json_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

TEST(JsonToFloat, TakesWhatAFloatHoldsAndRefusesTheRest) {
    const float largest = std::numeric_limits<float>::max();
    struct Case {
        nlohmann::json value;
        std::optional<float> expected;
    };
    const Case cases[] = {
        {0.25, 0.25f},
        {-3, -3.0f},
        {nlohmann::json::parse("3.4028235e38"), largest},  // FLT_MAX's shortest text, a hair above it
        {nlohmann::json::parse("-3.4028234663852886e38"), -largest},     // FLT_MAX exactly
        {nlohmann::json::parse("3.4028235677973362e38"), largest},       // just under halfway to 2^128
        {nlohmann::json::parse("3.4028235677973366e38"), std::nullopt},  // halfway: rounds to infinity
        {nlohmann::json::parse("1e39"), std::nullopt},
        {nlohmann::json::parse("-1e300"), std::nullopt},
        {nlohmann::json::parse("1e-50"), 0.0f},  // underflow is a fine zero
        {nlohmann::json::parse("18446744073709551615"), 18446744073709551615.0f},
        {nlohmann::json::parse("123456789012345678901234567890123456789012"), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},  // only a document built in code has these
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {"1", std::nullopt},
        {true, std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(JsonToFloat(c.value), c.expected);
    }
}

TEST(ReadJsonFloat, NamesTheFieldAndTheValue) {
    std::string error;
    EXPECT_EQ(ReadJsonFloat(nlohmann::json::parse("2e40"), "clip 0: \"length\"", &error), std::nullopt);
    EXPECT_EQ(error, "clip 0: \"length\" is 2e+40, outside the range of a float");
    EXPECT_EQ(ReadJsonFloat("fast", "\"speed\"", &error), std::nullopt);
    EXPECT_EQ(error, "\"speed\" must be a number");
    EXPECT_EQ(ReadJsonFloat(std::nan(""), "\"speed\"", &error), std::nullopt);
    EXPECT_EQ(error, "\"speed\" must be a number");
    EXPECT_EQ(ReadJsonFloat(1.5, "\"speed\"", nullptr), 1.5f);
}

}  // namespace
}  // namespace engine
