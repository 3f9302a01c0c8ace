/*
 * Answers questions about an element's place by resolving its layout space from its object and
 * reading one part of the result. This class stores no resolved rectangle, so callers such as the
 * joystick ask again after changing a position or size.
 */
#include "engine/ui/rect_transform.h"

#include "engine/ui/canvas.h"
#include "engine/ui/detail/ui_layout.h"

namespace engine {

UiRect RectTransform::Rect() const {
    return detail::ResolveSpace(GetGameObject()).rect;
}

UiRect RectTransform::ScreenRect() const {
    return detail::ResolveSpace(GetGameObject()).ScreenRect();
}

glm::vec2 RectTransform::PivotScreenPosition() const {
    return detail::ResolveSpace(GetGameObject()).origin;
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) const {
    return detail::ResolveSpace(GetGameObject()).ToLocal(screenPoint);
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 localPoint) const {
    return detail::ResolveSpace(GetGameObject()).ToScreen(localPoint);
}

Canvas* RectTransform::GetCanvas() const {
    return detail::OutermostCanvas(GetGameObject());
}

}  // namespace engine
