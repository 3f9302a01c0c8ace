/*
 * Turns the run's settings into a runtime, loads one scene, steps it for a fixed number of frames
 * and logs a summary. A scene that fails to load ends the run before the first frame.
 */
#include "app/headless_runner.h"

#include <iostream>

#include "app/engine_setup.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace app {

int RunHeadless(const HeadlessRun& run) {
    engine::RuntimeOptions options;
    options.assetsDirectory = run.assetsDirectory;
    options.dataDirectory = run.dataDirectory;
    options.seed = run.seed;
    engine::Runtime runtime(options);
    RegisterAllComponents(runtime.Components());
    InstallSystems(runtime);
    // Scene files name component types, so the registry has to be filled before this load.
    if (!runtime.LoadScene(run.scene))
        return 1;
    // A count of zero or less runs no frame, yet still logs the summary and returns 0.
    for (int64_t frame = 0; frame < run.frames; ++frame)
        runtime.Frame();
    engine::Log::Info("Ran " + std::to_string(engine::Time::FrameCount()) + " frames (" +
                      std::to_string(engine::Time::PhysicsStepCount()) + " physics steps, " +
                      std::to_string(engine::Time::GameTime()) + " s of game time) of " + run.scene.string() +
                      " with seed " + std::to_string(run.seed) + "; " +
                      std::to_string(runtime.GetScene().LiveObjectCount()) + " objects in the scene");
    return 0;
}

}  // namespace app
