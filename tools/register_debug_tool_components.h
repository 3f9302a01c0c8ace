#pragma once
// Makes the debug panel's component types known to scene files.

namespace engine {
class ComponentRegistry;
}

namespace tools {

// DebugManager, GizmosSwitch, DeveloperOverlay.
void RegisterDebugToolComponents(engine::ComponentRegistry& registry);

}  // namespace tools
