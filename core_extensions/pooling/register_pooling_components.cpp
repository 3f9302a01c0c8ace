/*
 * Adds PoolingManager to the given registry; a further pooling component needs its own line here.
 */
#include "core_extensions/pooling/register_pooling_components.h"

#include "core_extensions/pooling/pooling_manager.h"
#include "engine/core/component_registry.h"

namespace CoreExtensions {

void RegisterPoolingComponents(engine::ComponentRegistry& registry) {
    registry.Register<PoolingManager>();
}

}  // namespace CoreExtensions
