/*
 * Walks the UI draw list in order and appends ImGui commands for each picture or text. A picture
 * uses its sprite's texture if there is one; otherwise its shape decides between masks from the
 * font atlas, rounded rectangles and plain triangles. Texts are measured with the ImGui font, laid
 * out in their box and drawn in layers of shadow, outline and ink. The UI's y axis runs up and
 * ImGui's runs down, so heights are subtracted from the screen height on the way. Fonts have to be
 * requested before painting, as a text without a font is skipped.
 */
#include "engine/gl/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/gl/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Corner radius of rounded pictures, as a share of their short side.
constexpr float kCornerShare = 0.25f;
constexpr float kPressedShade = 0.8f;
// Buttons stand on a lip of this share of their height, this much darker.
constexpr float kLipShare = 0.07f;
constexpr float kLipShade = 0.7f;
// Discs fainter than this get a rim of this share of their radius.
constexpr float kFaintAlpha = 0.5f;
constexpr float kRimShare = 0.035f;
// Texts get a dark outline of this share of their line height.
constexpr float kOutlineShare = 0.04f;
constexpr float kOutlineAlpha = 0.55f;
// Drop shadow of texts: offset down as a share of the line height, and its opacity.
constexpr float kShadowOffset = 0.05f;
constexpr float kShadowAlpha = 0.45f;
// Bold runs are drawn twice, this share of the line height apart.
constexpr float kBoldOffset = 0.03f;

ImU32 ToColor(const glm::vec4& color) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(color.x, color.y, color.z, color.w));
}

// Null when the source object is gone or carries no Image; callers then treat the picture as a
// plain one.
const Image* ImageOf(const UiDrawItem& item) {
    const GameObject* object = item.source.Get();
    return object != nullptr ? object->GetComponent<Image>() : nullptr;
}

// Every fill method other than the two straight ones counts as radial.
bool IsRadialFill(const Image& image) {
    return image.imageType == Image::ImageType::Filled && image.fillMethod != Image::FillMethod::Horizontal &&
           image.fillMethod != Image::FillMethod::Vertical;
}

// A picture behind a radial fill of its own size is the track that fill runs along.
bool IsRingTrack(const GameObject& object) {
    // Looks at direct children only, not at deeper descendants.
    for (const Transform* child : object.GetTransform().Children()) {
        const Image* fill = child->GetGameObject().GetComponent<Image>();
        const auto* own = object.GetComponent<RectTransform>();
        const auto* childRect = child->GetGameObject().GetComponent<RectTransform>();
        // Both sides must agree within half a pixel: 100 by 100 matches 100.3 by 99.8 but not 100
        // by 101. Positions are not compared.
        if (fill != nullptr && IsRadialFill(*fill) && own != nullptr && childRect != nullptr &&
            glm::all(glm::lessThan(glm::abs(childRect->ScreenRect().Size() - own->ScreenRect().Size()),
                                   glm::vec2(0.5f))))
            return true;
    }
    return false;
}

bool IsButton(const UiDrawItem& item) {
    const GameObject* object = item.source.Get();
    return object != nullptr && object->GetComponent<Button>() != nullptr;
}

}  // namespace

// The order of the tests matters: a picture that covers a square screen is caught as a rectangle
// before the square test could make it a disc.
UiShape ShapeOf(const UiDrawItem& item, glm::vec2 screenSize) {
    if (!item.sprite.empty())
        return UiShape::Rectangle;
    const UiRect& rect = item.rect;
    // Half a pixel of slack on each side, so on a screen 1080 wide a picture from 0.3 to 1079.7
    // still covers the width.
    const bool coversScreen = rect.min.x <= 0.5f && rect.min.y <= 0.5f && rect.max.x >= screenSize.x - 0.5f &&
                              rect.max.y >= screenSize.y - 0.5f;
    if (coversScreen)
        return UiShape::Rectangle;
    if (std::abs(rect.Width() - rect.Height()) <= 0.5f) {
        const Image* image = ImageOf(item);
        // An Image was found only if the source object exists, so dereferencing the source here is
        // valid.
        return image != nullptr && (IsRadialFill(*image) || IsRingTrack(*item.source)) ? UiShape::Ring
                                                                                       : UiShape::Disc;
    }
    return UiShape::Rounded;
}

glm::vec4 PaintedColor(const UiDrawItem& item) {
    const GameObject* object = item.source.Get();
    const Button* button = object != nullptr ? object->GetComponent<Button>() : nullptr;
    if (button == nullptr || !button->IsPressed())
        return item.color;
    // Only the colour is scaled; alpha stays, so a held button is no more see-through than before.
    return {glm::vec3(item.color) * kPressedShade, item.color.w};
}

// Leaves out sizes of zero or less, which PaintText does not draw either.
void UiPainter::RequestFonts(const UiDrawList& list) {
    for (const UiDrawItem& item : list.Items()) {
        if (item.kind == UiDrawKind::Text && item.fontSize > 0.0f)
            fonts.Request(item.fontSize);
    }
}

// ImGui draws later commands over earlier ones, so the list's order is the stacking order.
void UiPainter::Paint(const UiDrawList& list, ImDrawList& drawList) {
    for (const UiDrawItem& item : list.Items()) {
        if (item.kind == UiDrawKind::Image)
            PaintImage(item, list.screenSize, drawList);
        else
            PaintText(item, list.screenSize.y, drawList);
    }
}

// Each corner's place within the item's rectangle, 0 to 1 on both axes, picks the matching point
// of `region`. A partial fill thus shows just its part of the mask instead of squeezing the whole
// mask into it.
void UiPainter::PaintTriangles(const UiDrawItem& item, float screenHeight, const AtlasRegion& region,
                               bool flipsV, ImU32 color, ImDrawList& drawList) {
    // Drops corners left over after the last full triangle: 8 corners give 6.
    const size_t count = item.triangles.size() / 3 * 3;
    if (count == 0)
        return;
    // The floor avoids a division by zero for a rectangle without width or height.
    const glm::vec2 size = glm::max(item.rect.Size(), glm::vec2(1e-3f));
    // The reserved counts must equal what the loop writes, and PrimVtx writes one vertex and one
    // index per call.
    drawList.PrimReserve(static_cast<int>(count), static_cast<int>(count));
    for (size_t i = 0; i < count; ++i) {
        const glm::vec2 corner = item.triangles[i];
        // With the rectangle's min at (100, 50) and a size of (200, 100), the corner (150, 150)
        // gives (0.25, 1), and a flipped v turns the 1 into 0.
        glm::vec2 t = (corner - item.rect.min) / size;
        // Mask regions sit in the atlas top row first; UI y runs up.
        if (flipsV)
            t.y = 1.0f - t.y;
        const ImVec2 uv(region.uvMin.x + (region.uvMax.x - region.uvMin.x) * t.x,
                        region.uvMin.y + (region.uvMax.y - region.uvMin.y) * t.y);
        drawList.PrimVtx(ImVec2(corner.x, screenHeight - corner.y), uv, color);
    }
}

void UiPainter::PaintImage(const UiDrawItem& item, glm::vec2 screenSize, ImDrawList& drawList) {
    const float screenHeight = screenSize.y;
    const ImU32 color = ToColor(PaintedColor(item));
    if (!item.sprite.empty()) {
        // Without a lookup function or a texture the code falls through, and ShapeOf then gives a
        // plain rectangle because the sprite name is not empty.
        if (ImTextureID texture = sprites ? sprites(item.sprite) : nullptr) {
            // Pushed before the triangles are reserved so they land in a command with this
            // texture; the pop gives later items the previous one back.
            drawList.PushTextureID(texture);
            // Sprite textures are uploaded bottom row first, as UI texture coordinates run.
            PaintTriangles(item, screenHeight, {{0.0f, 0.0f}, {1.0f, 1.0f}}, false, color, drawList);
            drawList.PopTextureID();
            return;
        }
    }
    const Image* image = ImageOf(item);
    // Filled pictures have to go through the item's triangles, since the rounded rectangle and the
    // rim below would cover the whole rectangle whatever the fill.
    const bool isFilled = image != nullptr && image->imageType == Image::ImageType::Filled;
    // The top edge is the UI's max.y: on a screen 800 high, a max.y of 300 becomes 500.
    const ImVec2 topLeft(item.rect.min.x, screenHeight - item.rect.max.y);
    const ImVec2 bottomRight(item.rect.max.x, screenHeight - item.rect.min.y);
    // A white texel of the font atlas lets solid shapes be drawn without changing texture.
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    switch (ShapeOf(item, screenSize)) {
        case UiShape::Disc: {
            PaintTriangles(item, screenHeight, fonts.Disc(), true, color, drawList);
            // A faint disc (the joystick's base) gets a firmer rim, so it reads on a pale track.
            const glm::vec4 painted = PaintedColor(item);
            if (painted.w < kFaintAlpha && !isFilled) {
                const float radius = item.rect.Width() * 0.5f;
                // A radius of 100 gives a rim of 3.5 pixels; a radius of 20 would give 0.7 and is
                // raised to 1.5.
                const float thickness = std::max(1.5f, radius * kRimShare);
                const glm::vec2 centre = item.rect.Center();
                // ImGui centres the stroke on the radius, so half the thickness is taken off to
                // keep the rim's outer edge on the disc's edge. Its alpha rises from 0.3 to 0.75
                // and is capped at 1; the 0 lets ImGui choose the number of segments.
                drawList.AddCircle(ImVec2(centre.x, screenHeight - centre.y), radius - thickness * 0.5f,
                                   ToColor({glm::vec3(painted), std::min(1.0f, painted.w * 2.5f)}), 0,
                                   thickness);
            }
            return;
        }
        case UiShape::Ring:
            PaintTriangles(item, screenHeight, fonts.Ring(), true, color, drawList);
            return;
        case UiShape::Rounded:
            if (!isFilled) {
                const float radius = kCornerShare * std::min(item.rect.Width(), item.rect.Height());
                if (IsButton(item)) {
                    // A darker lip under the face: the button stands off the screen until pressed.
                    const glm::vec4 painted = PaintedColor(item);
                    // A height of 100 gives a lip of 7 pixels, and small buttons get at least 2.
                    // It is drawn before the face, which leaves only the lower strip visible.
                    const float lip = std::max(2.0f, item.rect.Height() * kLipShare);
                    drawList.AddRectFilled(ImVec2(topLeft.x, topLeft.y + lip),
                                           ImVec2(bottomRight.x, bottomRight.y + lip),
                                           ToColor({glm::vec3(painted) * kLipShade, painted.w}), radius);
                }
                drawList.AddRectFilled(topLeft, bottomRight, color, radius);
                return;
            }
            break;
        case UiShape::Rectangle:
            break;
    }
    // Reached by rectangles and by filled pictures of the rounded shape. Both ends of the region
    // are the same texel, so every corner gets plain colour.
    PaintTriangles(item, screenHeight, {white, white}, false, color, drawList);
}

void UiPainter::PaintText(const UiDrawItem& item, float screenHeight, ImDrawList& drawList) {
    ImFont* font = fonts.FontFor(item.fontSize);
    if (font == nullptr || item.fontSize <= 0.0f)
        return;
    const float size = item.fontSize;
    // At least one pixel, or the second copy would hardly show on small texts: size 40 gives 1.2,
    // size 20 gives 1.
    const float boldOffset = std::max(1.0f, size * kBoldOffset);
    // Bold text is wider by the shift of its second copy, so the layout leaves room for it. The
    // lambda refers to locals and is used only during the layout call below.
    const MeasureText measure = [&](std::string_view text, bool isBold) {
        const float width =
            font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
        return isBold ? width + boldOffset : width;
    };
    const TextBlock block = LayoutText(item.runs, item.rect.Size(), item.alignment, size, measure);
    // The layout measures y down from the box's top, as ImGui does, so the flip is done once here
    // and not for each piece.
    const ImVec2 origin(item.rect.min.x, screenHeight - item.rect.max.y);
    const float shadow = std::max(1.0f, size * kShadowOffset);
    for (const TextPiece& piece : block.pieces) {
        // Whole pixels keep the glyphs from being blurred between neighbouring pixels.
        const ImVec2 at(std::round(origin.x + piece.position.x), std::round(origin.y + piece.position.y));
        const char* begin = piece.text.data();
        const char* end = begin + piece.text.size();
        // Shadow and outline follow the text's own alpha, so a fading text takes them along: at
        // 0.5 the shadow has 0.225.
        const ImU32 shade = ToColor({0.0f, 0.0f, 0.0f, piece.color.w * kShadowAlpha});
        const ImU32 edge = ToColor({0.0f, 0.0f, 0.0f, piece.color.w * kOutlineAlpha});
        const ImU32 ink = ToColor(piece.color);
        const int strokes = piece.isBold ? 2 : 1;
        const float reach = std::max(1.0f, size * kOutlineShare);
        for (int stroke = 0; stroke < strokes; ++stroke) {
            const float dx = static_cast<float>(stroke) * boldOffset;
            // The outline's reach is added so the shadow shows below it: at size 40 it sits 2 +
            // 1.6 = 3.6 pixels down.
            drawList.AddText(font, size, ImVec2(at.x + dx, at.y + shadow + reach), shade, begin, end);
        }
        // Eight offset copies make the outline: white reads on the pale track and on the sky alike.
        for (int direction = 0; direction < 8; ++direction) {
            // An eighth of a turn in radians, so eight steps go once round the glyph.
            const float angle = 0.7853982f * static_cast<float>(direction);
            const ImVec2 offset(std::cos(angle) * reach, std::sin(angle) * reach);
            for (int stroke = 0; stroke < strokes; ++stroke) {
                const float dx = static_cast<float>(stroke) * boldOffset;
                drawList.AddText(font, size, ImVec2(at.x + dx + offset.x, at.y + offset.y), edge, begin, end);
            }
        }
        // The ink goes last, over this piece's shadow and outline.
        for (int stroke = 0; stroke < strokes; ++stroke) {
            const float dx = static_cast<float>(stroke) * boldOffset;
            drawList.AddText(font, size, ImVec2(at.x + dx, at.y), ink, begin, end);
        }
    }
}

}  // namespace engine
