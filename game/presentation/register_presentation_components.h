#pragma once
// Makes the presentation's component types known to scene files.

namespace engine {
class ComponentRegistry;
}

namespace game {

// UIManager, NameManager, CameraManager; and the screen listens to the race, the racers and the watcher from
// now on.
void RegisterPresentationComponents(engine::ComponentRegistry& registry);

}  // namespace game
