#pragma once
// Makes the pooling facility's component types known to scene files.

namespace engine {
class ComponentRegistry;
}

namespace CoreExtensions {

// PoolingManager.
void RegisterPoolingComponents(engine::ComponentRegistry& registry);

}  // namespace CoreExtensions
