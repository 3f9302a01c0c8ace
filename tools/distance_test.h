#pragma once
// An editor aid: while the editor draws debug shapes, logs how far this object is from the player's
// racer, "Distance Between <this> and <player> is <distance>".
//
// The player's racer belongs to the race manager, a layer above the engine; the game hands its lookup
// over once (SetPlayerLookup) when it is wired. Without a lookup, or while it finds no racer, nothing is
// written.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace tools {

class DistanceTest : public engine::Component {
    ENGINE_COMPONENT("DistanceTest")
public:
    // The transform of the race manager's player, or null.
    using PlayerLookup = std::function<engine::Transform*()>;
    // Replaces the lookup; an empty one removes it.
    static void SetPlayerLookup(PlayerLookup lookup);

    // After every object has moved this frame, so the distance is the one drawn.
    void OnLateFrame() override;

private:
    static PlayerLookup& Lookup();
};

}  // namespace tools
