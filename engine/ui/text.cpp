/*
 * Turns a label into styled runs and hands them to the draw list. Runs caches the parse together
 * with the inputs it came from, and AppendDrawItems copies the cached runs into a draw item.
 */
#include "engine/ui/text.h"

#include "engine/ui/ui_draw_list.h"

namespace engine {

const std::vector<TextRun>& Text::Runs() const {
    // The label's fields can be changed without notice, so they are compared with the cached
    // copies. Colour and boldness count because they are baked into the runs.
    if (!parsed.isValid || parsed.source != text || parsed.color != color ||
        parsed.isRichText != isRichText || parsed.isBold != isBold) {
        parsed.source = text;
        parsed.color = color;
        parsed.isRichText = isRichText;
        parsed.isBold = isBold;
        parsed.isValid = true;
        parsed.runs.clear();
        if (isRichText) {
            parsed.runs = ParseRichText(text, color, isBold);
        } else if (!text.empty()) {
            parsed.runs.push_back({text, color, isBold});
        }
    }
    return parsed.runs;
}

void Text::AppendDrawItems(const UiRect& screenRect, glm::vec2 scale, UiDrawList& list) const {
    const std::vector<TextRun>& runs = Runs();
    // Empty text has no runs and so adds no item either.
    bool isVisible = false;
    for (const TextRun& run : runs)
        isVisible = isVisible || run.color.w > 0.0f;
    if (!isVisible)
        return;
    UiDrawItem& item = list.Add(UiDrawKind::Text);
    item.rect = screenRect;
    item.color = color;
    item.runs = runs;
    item.fontSize = fontSize * scale.y;
    item.alignment = alignment;
    item.source = &GetGameObject();
}

}  // namespace engine
