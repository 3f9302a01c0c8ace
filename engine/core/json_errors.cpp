/*
 * Shortens a JSON parse failure to its byte position and the library's explanation.
 */
#include "engine/core/json_errors.h"

namespace engine {

std::string DescribeParseError(const nlohmann::json::parse_error& failure) {
    std::string_view text = failure.what();
    const size_t detail = text.find(": ", text.find("parse error"));
    // If no separator is found, the library's whole text is kept.
    std::string_view what = detail == std::string_view::npos ? text : text.substr(detail + 2);
    return "parse error at byte " + std::to_string(failure.byte) + ": " + std::string(what);
}

}  // namespace engine
