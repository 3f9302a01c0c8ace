#include "engine/ui/canvas.h"

#include "engine/ui/canvas_scaler.h"
#include "engine/ui/detail/ui_layout.h"

namespace engine {

float Canvas::ScaleFactor() const {
    // A canvas inside another takes the outer one's scale, as its elements are laid out in it.
    if (Canvas* outer = detail::OutermostCanvas(GetGameObject()); outer != nullptr && outer != this) {
        return outer->ScaleFactor();
    }
    const auto* scaler = GetGameObject().GetComponent<CanvasScaler>();
    return scaler != nullptr && scaler->Enabled() ? scaler->ScaleFactorFor(ScreenSize()) : 1.0f;
}

glm::vec2 Canvas::ScreenSize() const {
    return detail::UiScreenSize(GetRuntime());
}

glm::vec2 Canvas::Size() const {
    return ScreenSize() / ScaleFactor();
}

UiRect Canvas::Rect() const {
    return detail::ResolveSpace(GetGameObject()).rect;
}

bool Canvas::IsRootCanvas() const {
    return Enabled() && detail::OutermostCanvas(GetGameObject()) == this;
}

}  // namespace engine
