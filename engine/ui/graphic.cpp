/*
 * Finds a graphic's rectangle in screen pixels by resolving its chain of parents anew on each
 * call.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/detail/ui_layout.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
    return GetGameObject().GetComponent<RectTransform>();
}

UiRect Graphic::ScreenRect() const {
    return detail::ResolveSpace(GetGameObject()).ScreenRect();
}

}  // namespace engine
