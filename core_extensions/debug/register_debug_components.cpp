/*
 * Adds the debug component classes to the registry passed in; a further component type needs its
 * own Register call here.
 */
#include "core_extensions/debug/register_debug_components.h"

#include "core_extensions/debug/fps_counter.h"
#include "core_extensions/debug/gui_debugger.h"
#include "engine/core/component_registry.h"

namespace CoreExtensions {

void RegisterDebugComponents(engine::ComponentRegistry& registry) {
    registry.Register<FPSCounter>();
    registry.Register<GUIDebugger>();
}

}  // namespace CoreExtensions
