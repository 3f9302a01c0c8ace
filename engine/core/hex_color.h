#pragma once
// Colours written as hex digits ("FF8000" or "FF800080"), as scene files, rich text and colour helpers
// spell them. One parser, so every place accepts exactly the same texts.

#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

// 0 to 15 for a hex digit (either case), -1 otherwise.
int HexDigitValue(char digit);
// Six digits (RRGGBB, alpha 1) or eight (RRGGBBAA), without the '#'; nullopt for anything else.
std::optional<glm::vec4> ParseHexColor(std::string_view digits);

}  // namespace engine
