#pragma once
// The root of a screen overlay: every UI element under this object is laid out in canvas units over the
// whole screen and drawn above the 3D view. A CanvasScaler on the same object sets how big a unit is. A
// RectTransform on the canvas object is driven by the canvas: only its pivot is read.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas final : public Component {
    ENGINE_COMPONENT("Canvas")
public:
    // Canvases with a higher order draw above the others and take the pointer first.
    int32_t sortOrder = 0;

    void Reflect(FieldVisitor& visitor) override { visitor.Field("sortOrder", sortOrder); }

    // Screen pixels per canvas unit (from the CanvasScaler on this object, 1 without one).
    float ScaleFactor() const;
    // Screen size (pixels), as the platform last reported it.
    glm::vec2 ScreenSize() const;
    // The canvas's size (canvas units): the screen divided by the scale factor.
    glm::vec2 Size() const;
    // The canvas's rectangle in its own units, around its pivot (RectTransform::Rect of the canvas object).
    UiRect Rect() const;
    // Not inside another enabled canvas: such a canvas covers the screen and orders the drawing.
    bool IsRootCanvas() const;
};

}  // namespace engine
