/*
 * Hands the registry the four debug tool component types, DeveloperOnly among them; this has to
 * happen before loading a scene that names any of them.
 */
#include "tools/register_debug_tool_components.h"

#include "engine/core/component_registry.h"
#include "tools/debug_manager.h"
#include "tools/developer_overlay.h"
#include "tools/developer_tools.h"
#include "tools/gizmos_switch.h"

namespace tools {

void RegisterDebugToolComponents(engine::ComponentRegistry& registry) {
    registry.Register<DebugManager>();
    registry.Register<GizmosSwitch>();
    registry.Register<DeveloperOverlay>();
    registry.Register<DeveloperOnly>();
}

}  // namespace tools
