#pragma once
// Makes the presentation's component types known to scene files.

namespace engine {
class ComponentRegistry;
}

namespace game {

// UIManager, NameManager, CameraManager.
void RegisterPresentationComponents(engine::ComponentRegistry& registry);

}  // namespace game
