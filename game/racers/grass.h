#pragma once
// A patch of grass that shrinks away when anything runs into it: every contact with its trigger volume
// scales each of its child tufts to nothing over the race manager's grassScaleInterval, out-sine. Nothing
// grows it back; it stays flat until the level copy goes.

#include "engine/core/component.h"

namespace game {

class Grass : public engine::Component {
    ENGINE_COMPONENT("Grass")
public:
    void OnTriggerContact(engine::Component& otherCollider) override;
};

}  // namespace game
