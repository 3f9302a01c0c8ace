#pragma once
// How a bot plays a race: what its finger does on a frame of the race, when no control (TAP TO PLAY,
// NEXT, RETRY) asks for a tap. RaceBot taps the controls; a BotPlay only plays.

#include <memory>

#include "app/bot_hand.h"

namespace app {

// What the command line gives every bot; each takes what it needs.
struct BotSettings {
    // How late a bot that watches the watcher sees what it does (game seconds).
    double reactionSeconds = 0.25;
};

class BotPlay {
public:
    virtual ~BotPlay() = default;
    // Called after every frame of the race; may look at the screen and move the finger.
    virtual void Play(BotHand& hand) = 0;
};

}  // namespace app
