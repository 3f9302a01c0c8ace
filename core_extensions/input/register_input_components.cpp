/*
 * Hands InputPanel to the caller's registry, which is how scene files learn the type.
 */
#include "core_extensions/input/register_input_components.h"

#include "core_extensions/input/input_panel.h"
#include "engine/core/component_registry.h"

namespace CoreExtensions {

void RegisterInputComponents(engine::ComponentRegistry& registry) {
    registry.Register<InputPanel>();
}

}  // namespace CoreExtensions
