/*
 * Registers the UI component types, one call each, with the registry the caller passes in. A
 * further component type needs both its header and its own Register line here to be included in
 * this set.
 */
#include "engine/ui/register_ui_components.h"

#include "engine/core/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<RectTransform>();
    registry.Register<Canvas>();
    registry.Register<CanvasScaler>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Button>();
    registry.Register<Slider>();
    registry.Register<Joystick>();
}

}  // namespace engine
