// reckless: holds the joystick forward all race and, turned to stone, taps itself free as fast as a quick
// finger does (about seven taps a second).

#include "app/bot_play.h"

namespace app {

namespace {

class RecklessBot final : public BotPlay {
public:
    void Play(BotHand& hand) override { hand.PlayWithTheJoystick(kQuickFramesBetweenTaps); }
};

}  // namespace

std::unique_ptr<BotPlay> MakeRecklessBot(const BotSettings&) {
    return std::make_unique<RecklessBot>();
}

}  // namespace app
