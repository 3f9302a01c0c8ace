#pragma once
// A text label: its text (rich-text markup unless switched off), font size, base colour and boldness,
// and where the text sits in its rectangle. Line breaking and glyphs are the drawer's; this holds the
// styled runs it draws.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace engine {

enum class TextAlignment : int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

class Text : public Graphic {
    ENGINE_COMPONENT("Text")
public:
    std::string text;
    // Height of a line of text (canvas units).
    float fontSize = 40.0f;
    TextAlignment alignment = TextAlignment::UpperLeft;
    // Reads <b> and <color> markup; off, the text is shown exactly as written.
    bool isRichText = true;
    // The whole label bold, as if wrapped in <b>.
    bool isBold = false;

    // Labels let the pointer through to what lies below unless the scene says otherwise.
    Text() { isRaycastTarget = false; }

    void Reflect(FieldVisitor& visitor) override {
        Graphic::Reflect(visitor);
        visitor.Field("text", text);
        visitor.Field("fontSize", fontSize);
        visitor.Field("alignment", alignment);
        visitor.Field("isRichText", isRichText);
        visitor.Field("isBold", isBold);
    }

    // The styled runs of the current text and colour (parsed again only when they change).
    const std::vector<TextRun>& Runs() const;
    // The text a reader sees, markup removed.
    std::string VisibleText() const { return engine::VisibleText(Runs()); }

    void AppendDrawItems(const UiRect& screenRect, glm::vec2 scale, UiDrawList& list) const override;

private:
    struct ParsedText {
        std::string source;
        glm::vec4 color{0.0f};
        bool isRichText = false;
        bool isBold = false;
        bool isValid = false;
        std::vector<TextRun> runs;
    };
    mutable ParsedText parsed;
};

}  // namespace engine
