/*
 * Registers five component types, then hooks the screen up to the game; no manager needs to exist
 * yet, since the listeners look theirs up only when an event or question arrives.
 */
#include "game/presentation/register_presentation_components.h"

#include "engine/core/component_registry.h"
#include "game/presentation/camera_manager.h"
#include "game/presentation/name_manager.h"
#include "game/presentation/panel_pop_in.h"
#include "game/presentation/pulse.h"
#include "game/presentation/screen_listeners.h"
#include "game/presentation/ui_manager.h"

namespace game {

void RegisterPresentationComponents(engine::ComponentRegistry& registry) {
    registry.Register<UIManager>();
    registry.Register<NameManager>();
    registry.Register<CameraManager>();
    registry.Register<PanelPopIn>();
    registry.Register<Pulse>();
    ListenToTheGame();
}

}  // namespace game
