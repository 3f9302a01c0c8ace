// timid: stops the moment the watcher's warning sign shows and does not run again until the watcher shows
// its back fully turned once more (and the sign is down); it taps itself out of stone at a human pace.
// Unlike the careful bot it needs no reaction time: the sign comes before the turn.

#include "app/bot_play.h"

namespace app {

namespace {

class TimidBot final : public BotPlay {
public:
    void Play(BotHand& hand) override {
        const std::optional<ScreenView::WatcherView> watcher = hand.Screen().FindWatcher();
        if (watcher && watcher->isWarningShown)
            isWaiting = true;
        else if (watcher && watcher->turnedDegrees < kBackTurnedDegrees)
            isWaiting = false;
        // Stone is broken at once: standing still as stone is no safer.
        if (!isWaiting || hand.Screen().FindLabel(kBreakFree)) {
            hand.PlayWithTheJoystick(kHumanFramesBetweenTaps);
            return;
        }
        hand.Lift();
    }

private:
    // From the warning on, until the watcher's back is turned again.
    bool isWaiting = false;
};

}  // namespace

std::unique_ptr<BotPlay> MakeTimidBot(const BotSettings&) {
    return std::make_unique<TimidBot>();
}

}  // namespace app
