#pragma once
// Makes the input facility's component types known to scene files.

namespace engine {
class ComponentRegistry;
}

namespace CoreExtensions {

// InputPanel.
void RegisterInputComponents(engine::ComponentRegistry& registry);

}  // namespace CoreExtensions
