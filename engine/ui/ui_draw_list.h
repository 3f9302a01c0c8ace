#pragma once
// What the UI looks like this frame, for the drawer: images and texts of every active canvas, back to
// front. Coordinates are screen pixels with the origin at the bottom-left and y up; a drawer with a
// top-left origin flips y against `screenSize`. The list keeps its memory between frames.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Runtime;

enum class UiDrawKind : int32_t { Image = 0, Text = 1 };

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    // The element's whole rectangle (pixels).
    UiRect rect;
    // Image colour; for a text the label's base colour (each run carries its own).
    glm::vec4 color{1.0f};
    // Image: texture resource name (empty: plain colour) and the visible area after the fill, as
    // triangles; texture coordinates are (corner - rect.min) / rect.Size().
    std::string sprite;
    std::vector<glm::vec2> triangles;
    // Text: the styled runs, the line height (pixels) and where the text sits in `rect`.
    std::vector<TextRun> runs;
    float fontSize = 0.0f;
    TextAlignment alignment = TextAlignment::UpperLeft;
    // The element's object, for debugging and picking.
    Handle<GameObject> source;
};

class UiDrawList {
public:
    // Screen size the list was built for (pixels).
    glm::vec2 screenSize{0.0f};

    void Clear() { count = 0; }
    // A fresh item at the end, reusing an earlier frame's memory.
    UiDrawItem& Add(UiDrawKind kind);
    // Takes back the last Add (it turned out to show nothing).
    void RemoveLast() {
        if (count > 0)
            --count;
    }
    std::span<const UiDrawItem> Items() const { return {items.data(), count}; }
    size_t Count() const { return count; }

private:
    std::vector<UiDrawItem> items;
    size_t count = 0;
};

// Rebuilds `list` from the runtime's scene, against the screen size of its UI event system (or the default
// screen). Fully transparent items and empty fills are left out.
void BuildUiDrawList(Runtime& runtime, UiDrawList& list);

}  // namespace engine
