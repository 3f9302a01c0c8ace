/*
 * Reads a window size from text and checks its range.
 */
#include "app/windowed_options.h"

#include <regex>

namespace app {

std::optional<glm::ivec2> ParseWindowSize(const std::string& text) {
    // Five digits at most, so std::stoi cannot overflow: "99999x100" parses and then fails the
    // range check.
    static const std::regex kSize("([0-9]{1,5})[xX]([0-9]{1,5})");
    std::smatch match;
    if (!std::regex_match(text, match, kSize))
        return std::nullopt;
    const glm::ivec2 size{std::stoi(match[1].str()), std::stoi(match[2].str())};
    if (size.x < 64 || size.y < 64 || size.x > 16384 || size.y > 16384)
        return std::nullopt;
    return size;
}

}  // namespace app
