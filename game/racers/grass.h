#pragma once
// A patch of grass that shrinks away when anything runs into it: every contact with its trigger volume
// scales each of its child tufts to nothing over the race manager's grassScaleInterval, out-sine. Nothing
// grows it back; it stays flat until the level copy goes.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace game {

class Grass : public engine::Component {
    ENGINE_COMPONENT("Grass")
public:
    void OnTriggerContact(engine::Component& otherCollider) override;

private:
    // The tufts found at a contact, kept so that the next contact needs no new list.
    std::vector<engine::Transform*> tufts;
};

}  // namespace game
