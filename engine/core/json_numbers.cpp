#include "engine/core/json_numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Halfway between the largest float and the next power of two: from here on a double rounds to infinity.
// The shortest text of FLT_MAX reads back as a double a hair above FLT_MAX, so that bound would be wrong.
const double kFloatOverflowsAt = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);

}  // namespace

std::optional<float> JsonToFloat(const nlohmann::json& value) {
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    if (!(std::abs(number) < kFloatOverflowsAt))
        return std::nullopt;
    const double largest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(number, -largest, largest));
}

std::optional<float> ReadJsonFloat(const nlohmann::json& value, std::string_view path, std::string* error) {
    if (std::optional<float> number = JsonToFloat(value))
        return number;
    if (error) {
        const bool isFinite = value.is_number() && std::isfinite(value.get<double>());
        *error = std::string(path) + (isFinite ? " is " + value.dump() + ", outside the range of a float"
                                               : std::string(" must be a number"));
    }
    return std::nullopt;
}

}  // namespace engine
