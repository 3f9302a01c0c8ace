// careful: runs only while the watcher shows its back and its warning sign is down, and lets go the moment
// either changes; it sees each change a human reaction time late, and taps itself out of stone at a human
// pace (about four taps a second).

#include <deque>
#include <utility>

#include "app/bot_play.h"
#include "engine/core/time.h"

namespace app {

namespace {

class CarefulBot final : public BotPlay {
public:
    explicit CarefulBot(double reactionSeconds) : reactionSeconds(reactionSeconds) {}

    void Play(BotHand& hand) override {
        const bool isSafe = SeesItSafe(hand.Screen());
        // Stone is broken at once whatever the watcher does: standing still as stone is no safer.
        if (isSafe || hand.Screen().FindLabel(kBreakFree)) {
            hand.PlayWithTheJoystick(kHumanFramesBetweenTaps);
            return;
        }
        hand.Lift();
    }

private:
    // Whether running looked safe `reactionSeconds` ago.
    bool SeesItSafe(const ScreenView& screen) {
        const double now = engine::Time::GameTime();
        const std::optional<ScreenView::WatcherView> watcher = screen.FindWatcher();
        const bool isSafe =
            watcher.has_value() && !watcher->isWarningShown && watcher->turnedDegrees < kBackTurnedDegrees;
        sightings.emplace_back(now, isSafe);
        // The sighting in effect is the newest one at least a reaction time old; older ones are done with.
        while (sightings.size() > 1 && sightings[1].first <= now - reactionSeconds)
            sightings.pop_front();
        const auto& [seenAt, wasSafe] = sightings.front();
        return seenAt <= now - reactionSeconds && wasSafe;
    }

    double reactionSeconds;
    // What the bot saw of the watcher, oldest first: game time and whether running looked safe.
    std::deque<std::pair<double, bool>> sightings;
};

}  // namespace

std::unique_ptr<BotPlay> MakeCarefulBot(const BotSettings& settings) {
    return std::make_unique<CarefulBot>(settings.reactionSeconds);
}

}  // namespace app
