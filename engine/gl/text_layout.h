#pragma once
// Places the styled runs of a UI label in its box: lines broken at the label's own line breaks and, when
// the wrapped lines fit the box's height, at spaces too; each line placed by the label's alignment. A
// title too wide for its box but with no room for a second line stays on one line and spills over both
// sides evenly rather than being cut into pieces.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace engine {

struct TextPiece {
    std::string text;
    glm::vec4 color{1.0f};
    bool isBold = false;
    // Top-left corner of the piece from the box's top-left corner (pixels, y down).
    glm::vec2 position{0.0f};
    float width = 0.0f;
};

struct TextBlock {
    std::vector<TextPiece> pieces;
    int32_t lineCount = 0;
    // The widest line and the lines' total height (pixels).
    glm::vec2 size{0.0f};
};

// Width (pixels) of a text without line breaks, in the bold or regular style.
using MeasureText = std::function<float(std::string_view text, bool isBold)>;

TextBlock LayoutText(const std::vector<TextRun>& runs, glm::vec2 boxSize, TextAlignment alignment,
                     float lineHeight, const MeasureText& measure);

}  // namespace engine
