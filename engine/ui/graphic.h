#pragma once
// Base of everything a canvas draws (images, texts): a colour and whether it catches the pointer. The
// draw list and the pointer raycast both visit graphics in draw order.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class RectTransform;
class UiDrawList;

class Graphic : public Component {
    ENGINE_COMPONENT_BASE("Graphic")

public:
    // Colour (r, g, b, a in 0 to 1); alpha 0 hides the graphic but it still catches the pointer.
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    // Pointer target: the topmost target under a pointer receives its notifications (or its parents do).
    bool isRaycastTarget = true;

    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("color", color);
        visitor.Field("isRaycastTarget", isRaycastTarget);
    }

    RectTransform* GetRectTransform() const;
    // Where the graphic covers the screen (pixels).
    UiRect ScreenRect() const;

    // Appends what this graphic draws, for a rectangle of `screenRect` pixels and `scale` screen pixels per
    // own unit.
    virtual void AppendDrawItems(const UiRect& screenRect, glm::vec2 scale, UiDrawList& list) const = 0;
};

}  // namespace engine
