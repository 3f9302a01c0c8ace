// idle: taps TAP TO PLAY (as every bot does) and then never touches the joystick.

#include "app/bot_play.h"

namespace app {

namespace {

class IdleBot final : public BotPlay {
public:
    void Play(BotHand&) override {}
};

}  // namespace

std::unique_ptr<BotPlay> MakeIdleBot(const BotSettings&) {
    return std::make_unique<IdleBot>();
}

}  // namespace app
