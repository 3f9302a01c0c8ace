/*
 * Translates a DebugState into the on/off flag of the runtime's DebugDraw system, and offers that
 * to the scene as a named operation.
 */
#include "tools/gizmos_switch.h"

#include "engine/core/debug_draw.h"
#include "engine/core/runtime.h"

namespace tools {

GizmosSwitch::GizmosSwitch() {
    RegisterOperation("SetGizmosVisibility", [this](DebugState state) { SetGizmosVisibility(state); });
}

void GizmosSwitch::SetGizmosVisibility(DebugState state) {
    if (engine::DebugDraw* draw = GetRuntime().GetSystem<engine::DebugDraw>())
        draw->SetGizmosEnabled(state == DebugState::On);
}

}  // namespace tools
