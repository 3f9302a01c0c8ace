#pragma once
// Turns the engine's UI draw list into Dear ImGui draw-list commands. Pictures without a texture take a
// shape from their place on the screen, so the plain rectangles of a scene read as a phone game's panels:
//   - one that covers the whole screen (the fade, a backdrop) stays a rectangle;
//   - a square is round (the joystick and its handle, the hand hint, the break-free ring), and a square
//     with a radial fill is drawn as a ring, its fill sweeping round it;
//   - any other is a rectangle with rounded corners (buttons, hint boxes), a quarter of its short side.
// A button held down is drawn darker. Texts get a soft drop shadow so white reads on any background;
// bold runs are drawn heavier. Needs an ImGui context whose font atlas is the FontSet's.

#include <cstdint>
#include <functional>
#include <string>

#include <imgui.h>
#include <glm/glm.hpp>

#include "engine/gl/font_set.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

enum class UiShape : int32_t { Rectangle = 0, Rounded = 1, Disc = 2, Ring = 3 };

// The shape a picture is drawn with (see above); a picture with a texture keeps its rectangle.
UiShape ShapeOf(const UiDrawItem& item, glm::vec2 screenSize);
// Colour after the pressed look: a held button's picture is darker by a fifth.
glm::vec4 PaintedColor(const UiDrawItem& item);

class UiPainter {
public:
    // Texture of a UI picture by resource name; null draws the plain colour.
    using SpriteTextures = std::function<ImTextureID(const std::string& sprite)>;

    UiPainter(FontSet& fonts, SpriteTextures sprites) : fonts(fonts), sprites(std::move(sprites)) {}

    // Asks the font set for the sizes the list's texts need (before the atlas is locked for the frame).
    void RequestFonts(const UiDrawList& list);
    // Appends the list to `drawList`, back to front.
    void Paint(const UiDrawList& list, ImDrawList& drawList);

private:
    void PaintImage(const UiDrawItem& item, glm::vec2 screenSize, ImDrawList& drawList);
    void PaintText(const UiDrawItem& item, float screenHeight, ImDrawList& drawList);
    // The item's triangles, their texture coordinates taken from `region` over the item's rectangle.
    void PaintTriangles(const UiDrawItem& item, float screenHeight, const AtlasRegion& region, bool flipsV,
                        ImU32 color, ImDrawList& drawList);

    FontSet& fonts;
    SpriteTextures sprites;
};

}  // namespace engine
