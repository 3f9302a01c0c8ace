#pragma once
// The root of a level template: what the race needs to find inside a placed copy of the level. In a
// clone every reference points at the clone's own objects.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace game {

class AI;
class Looker;

class LevelObject : public engine::Component {
    ENGINE_COMPONENT("LevelObject")
public:
    // The computer racers, in the order they join the race lists.
    std::vector<engine::Handle<AI>> aiPlayers;
    // Where the player's racer stands when the race is reset.
    engine::Handle<engine::Transform> playerSpawnPoint;
    // The point computer racers steer towards.
    engine::Handle<engine::Transform> finishLine;
    engine::Handle<Looker> looker;

    void Reflect(engine::FieldVisitor& visitor) override;
};

}  // namespace game
