#include "app/engine_setup.h"

#include "app/game_setup.h"

#include "core_extensions/annotations/register_annotation_components.h"
#include "core_extensions/debug/register_debug_components.h"
#include "core_extensions/input/register_input_components.h"
#include "core_extensions/pooling/register_pooling_components.h"

#include "engine/animation/animation_system.h"
#include "engine/animation/register_animation_components.h"
#include "engine/core/data_directory.h"
#include "engine/core/debug_draw.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics_components.h"
#include "engine/platform/file_analytics_sdk.h"
#include "engine/platform/platform_services.h"
#include "engine/render/register_render_components.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/ui_event_system.h"
#include "tools/register_debug_tool_components.h"
#include "tools/register_level_dressing_components.h"

namespace app {

void RegisterAllComponents(engine::ComponentRegistry& registry) {
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterAnimationComponents(registry);
    engine::RegisterRenderComponents(registry);
    engine::RegisterUiComponents(registry);
    CoreExtensions::RegisterPoolingComponents(registry);
    CoreExtensions::RegisterInputComponents(registry);
    CoreExtensions::RegisterAnnotationComponents(registry);
    CoreExtensions::RegisterDebugComponents(registry);
    RegisterGameComponents(registry);
    tools::RegisterLevelDressingComponents(registry);
    tools::RegisterDebugToolComponents(registry);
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
