#pragma once
// Rich-text markup of the UI labels, parsed into runs of one style each. Understood tags: <b>...</b>,
// <color=#RRGGBB>...</color> and <color=#RRGGBBAA>...</color>, nested in any depth. A closing tag closes
// the innermost open tag of its kind. Anything else that looks like a tag, a tag never closed and a
// closing tag never opened is shown as the plain text it is; parsing never fails.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct TextRun {
    std::string text;
    // Colour (r, g, b, a in 0 to 1): a colour tag's red, green and blue, with the tag's alpha times the
    // label's, so fading a label fades its coloured runs too.
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool isBold = false;
    bool operator==(const TextRun&) const = default;
};

// Runs in reading order; neighbours of the same style are merged and empty runs left out. Line breaks
// stay inside the runs' text.
std::vector<TextRun> ParseRichText(std::string_view markup, glm::vec4 baseColor = {1.0f, 1.0f, 1.0f, 1.0f},
                                   bool isBaseBold = false);
// The text a reader sees: the runs' texts joined.
std::string VisibleText(const std::vector<TextRun>& runs);

}  // namespace engine
