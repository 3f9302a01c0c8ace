#pragma once
// Makes the game's component types known to scene files: the flow, the racers, the watcher and the
// presentation, each registered by its own folder.

namespace engine {
class ComponentRegistry;
}

namespace app {

void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace app
