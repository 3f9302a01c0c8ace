#pragma once
// One entry of the UI manager's panel list: a UI root and the type it is shown and hidden by.

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/presentation/panel_type.h"

namespace engine {
class FieldVisitor;
}

namespace game {

struct Panel {
    engine::Handle<engine::GameObject> panelObject;
    // Several panels may share a type.
    PanelType panelType = PanelType::None;

    // Activate / deactivate panelObject; nothing when it is unset.
    void Show() const;
    void Hide() const;
    void Reflect(engine::FieldVisitor& visitor);
};

}  // namespace game
