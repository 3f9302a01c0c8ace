#include "app/engine_setup.h"

#include "engine/animation/animation_system.h"
#include "engine/core/data_directory.h"
#include "engine/core/debug_draw.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/file_analytics_sdk.h"
#include "engine/platform/platform_services.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_event_system.h"
#include "tools/scene_components.h"

namespace app {

void RegisterAllComponents(engine::ComponentRegistry& registry) {
    // One list of every type the scene and level files name, shared with the level validator.
    tools::RegisterSceneComponents(registry);
}

void InstallSystems(engine::Runtime& runtime, const EngineSetup& setup) {
    // Systems run in the order they are added, inside each phase of the frame.
    runtime.AddSystem<engine::UiEventSystem>(runtime);
    runtime.AddSystem<engine::PhysicsWorld>(runtime);
    runtime.AddSystem<engine::TweenSystem>();
    runtime.AddSystem<engine::AnimationSystem>().SetPosesBones(setup.posesBones);
    engine::DebugDraw::Install(runtime);
    auto& services = runtime.AddSystem<engine::PlatformServices>();
    if (setup.writesAnalyticsFile) {
        const auto directory = runtime.Options().dataDirectory.empty() ? engine::DataDirectory::Get()
                                                                       : runtime.Options().dataDirectory;
        services.UseAnalytics<engine::FileAnalyticsSdk>(directory);
    }
}

}  // namespace app
