/*
 * Fills one component registry by passing it in turn to the registration functions of the engine
 * modules, the core extensions, the game and the tools. No component type is named here: a new
 * type belongs in its module's function, while a new module needs both an include and a call.
 * Nothing is returned or checked between the calls.
 */
#include "tools/scene_components.h"

#include "core_extensions/annotations/register_annotation_components.h"
#include "core_extensions/debug/register_debug_components.h"
#include "core_extensions/input/register_input_components.h"
#include "core_extensions/pooling/register_pooling_components.h"
#include "engine/animation/register_animation_components.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/ui/register_ui_components.h"
#include "game/audio/register_audio_components.h"
#include "game/flow/register_flow_components.h"
#include "game/presentation/register_presentation_components.h"
#include "game/racers/register_racers_components.h"
#include "game/watcher/register_watcher_components.h"
#include "tools/register_debug_tool_components.h"
#include "tools/register_level_dressing_components.h"

namespace tools {

// The registry belongs to the caller and is changed in place, so this has to run before loading
// files that name these types.
void RegisterSceneComponents(engine::ComponentRegistry& registry) {
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterAnimationComponents(registry);
    engine::RegisterRenderComponents(registry);
    engine::RegisterUiComponents(registry);
    CoreExtensions::RegisterPoolingComponents(registry);
    CoreExtensions::RegisterInputComponents(registry);
    CoreExtensions::RegisterAnnotationComponents(registry);
    CoreExtensions::RegisterDebugComponents(registry);
    game::RegisterFlowComponents(registry);
    game::RegisterRacersComponents(registry);
    game::RegisterWatcherComponents(registry);
    game::RegisterPresentationComponents(registry);
    game::RegisterAudioComponents(registry);
    RegisterLevelDressingComponents(registry);
    RegisterDebugToolComponents(registry);
}

}  // namespace tools
