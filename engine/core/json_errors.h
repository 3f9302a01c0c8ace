#pragma once
// One short wording for JSON parse failures, so every bad-file line reads the same way.

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// nlohmann's text reads "[json.exception.parse_error.101] parse error at line 1, column 9: <what>"; this
// gives "parse error at byte 9: <what>".
std::string DescribeParseError(const nlohmann::json::parse_error& failure);

}  // namespace engine
