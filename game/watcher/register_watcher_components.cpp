/*
 * Registers both watcher types together, because a Looker drives its vision cone through a handle
 * to a FieldOfView.
 */
#include "game/watcher/register_watcher_components.h"

#include "engine/core/component_registry.h"
#include "game/watcher/field_of_view.h"
#include "game/watcher/looker.h"

namespace game {

void RegisterWatcherComponents(engine::ComponentRegistry& registry) {
    registry.Register<Looker>();
    registry.Register<FieldOfView>();
}

}  // namespace game
