#pragma once
// Colours from and to HTML text: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case) and
// the colour names red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white, silver, grey,
// gray, black, orange, brown, maroon, green, olive, navy, teal, aqua and magenta (any case). Colours are
// r, g, b, a in 0 to 1.

#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

class ColorUtility {
public:
    // True and the colour for a text of one of the forms above (alpha 1 where the text has none); false and
    // (0, 0, 0, 0) otherwise. Surrounding spaces are not accepted.
    static bool TryParseHtmlString(std::string_view text, glm::vec4& color);
    // "RRGGBB" / "RRGGBBAA", upper case, without '#'; components are clamped to 0 to 1 and rounded.
    static std::string ToHtmlStringRGB(const glm::vec4& color);
    static std::string ToHtmlStringRGBA(const glm::vec4& color);
};

}  // namespace engine
