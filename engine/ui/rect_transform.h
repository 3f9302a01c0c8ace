#pragma once
// The rectangle of a UI element, beside its object's Transform: anchors in the parent's rectangle, a
// pivot, the pivot's offset from the anchors and the size beyond the anchors' span, in canvas units.
// Elements are scene objects under a Canvas object; their rectangles resolve down the parent chain.
//
// The object's Transform contributes its local scale (x, y) about the pivot, so scale tweens work on UI;
// its position and rotation are not used. An object between the canvas and an element that has no
// RectTransform passes its parent's rectangle through unchanged.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
    ENGINE_COMPONENT("RectTransform")
public:
    // Corners of the anchor box as fractions of the parent's rectangle (0,0 bottom-left, 1,1 top-right).
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    // The point of this rectangle that anchoredPosition places, as a fraction of its size.
    glm::vec2 pivot{0.5f, 0.5f};
    // Offset of the pivot from the anchor box's matching point (canvas units).
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    // Size beyond the anchor box's span; with anchors together it is the size (canvas units).
    glm::vec2 sizeDelta{100.0f, 100.0f};

    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("anchorMin", anchorMin);
        visitor.Field("anchorMax", anchorMax);
        visitor.Field("pivot", pivot);
        visitor.Field("anchoredPosition", anchoredPosition);
        visitor.Field("sizeDelta", sizeDelta);
    }

    // Sets the anchors and pivot in one call, the way most elements are authored.
    void SetAnchors(glm::vec2 min, glm::vec2 max, glm::vec2 newPivot) {
        anchorMin = min;
        anchorMax = max;
        pivot = newPivot;
    }

    // The rectangle in its own units, relative to its pivot (so min is -pivot * size), canvas units.
    UiRect Rect() const;
    glm::vec2 Size() const { return Rect().Size(); }
    // The rectangle on the screen (pixels, origin bottom-left). Without a canvas above, it resolves against
    // an empty parent at the origin with a scale of 1.
    UiRect ScreenRect() const;
    // Where the pivot lands on the screen (pixels).
    glm::vec2 PivotScreenPosition() const;
    // A screen point (pixels) in this element's own units, relative to its pivot.
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;
    glm::vec2 LocalToScreen(glm::vec2 localPoint) const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const { return ScreenRect().Contains(screenPoint); }
    // The canvas this element is laid out in (the outermost enabled one above it), or null.
    Canvas* GetCanvas() const;
};

}  // namespace engine
