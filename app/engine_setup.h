#pragma once
// Wires the engine's layers into one runtime: every component type scene files may name, and the
// systems in the order the frame needs them (input first, then physics, tweens, animation, services).

#include "engine/core/runtime.h"

namespace app {

struct EngineSetup {
    // Write analytics events to analytics.jsonl in the data directory (the game); tests keep them in memory.
    bool writesAnalyticsFile = true;
    // Write the animators' poses to the bones; a run that draws nothing and reads no bone (the headless
    // races) leaves them.
    bool posesBones = true;
};

// The engine's component types and the game's.
void RegisterAllComponents(engine::ComponentRegistry& registry);
void InstallSystems(engine::Runtime& runtime, const EngineSetup& setup = {});

}  // namespace app
