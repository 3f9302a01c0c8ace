#pragma once
// Makes the developer aids' component types known to scene files.

namespace engine {
class ComponentRegistry;
}

namespace CoreExtensions {

// FPSCounter, GUIDebugger.
void RegisterDebugComponents(engine::ComponentRegistry& registry);

}  // namespace CoreExtensions
