#pragma once
// Makes the watcher's component types known to scene files.

namespace engine {
class ComponentRegistry;
}

namespace game {

// Looker and FieldOfView.
void RegisterWatcherComponents(engine::ComponentRegistry& registry);

}  // namespace game
