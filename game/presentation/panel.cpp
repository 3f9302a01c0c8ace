/*
 * Switches one UI root on or off through the shared transform extensions; both calls are const
 * because they change the object behind the handle, not the panel entry.
 */
#include "game/presentation/panel.h"

#include "core_extensions/extensions/transform_extensions.h"
#include "engine/core/reflect.h"

namespace game {

void Panel::Show() const {
    if (panelObject)
        CoreExtensions::TransformExtensions::Show(*panelObject);
}

void Panel::Hide() const {
    if (panelObject)
        CoreExtensions::TransformExtensions::Hide(*panelObject);
}

void Panel::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("panelObject", panelObject);
    visitor.Field("panelType", panelType);
}

}  // namespace game
