#pragma once
// An editor aid: while the editor draws debug shapes, logs how far this object is from the player's
// racer (the race manager's `player`), "Distance Between <this> and <player> is <distance>". Without a
// race manager or a player nothing is written.

#include "engine/core/component.h"

namespace tools {

class DistanceTest : public engine::Component {
    ENGINE_COMPONENT("DistanceTest")
public:
    // After every object has moved this frame, so the distance is the one drawn.
    void OnLateFrame() override;
};

}  // namespace tools
