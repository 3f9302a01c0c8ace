#pragma once
// Puts the engine's debug-drawing switch (the watcher's rays, the computer racers' probes) into the
// scene's hands: the debug panel's gizmo toggle calls SetGizmosVisibility, and the switch starts in
// startState, so the drawn shapes and the panel's "Gizmos" label agree from the first frame.

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "tools/debug_state.h"

namespace tools {

class GizmosSwitch : public engine::Component {
    ENGINE_COMPONENT("GizmosSwitch")
public:
    DebugState startState = DebugState::Off;

    // Registers the scene-callable SetGizmosVisibility.
    GizmosSwitch();

    void Reflect(engine::FieldVisitor& visitor) override { visitor.Field("startState", startState); }

    void OnCreate() override { SetGizmosVisibility(startState); }
    // On draws the debug shapes, Off drops them; a runtime without debug drawing ignores it.
    void SetGizmosVisibility(DebugState state);
};

}  // namespace tools
