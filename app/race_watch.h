#pragma once
// Follows the race now on screen for a runner's report: when it began and ended, the player's place, and
// how often the player turned to stone. A race not decided within the time limit counts as a loss, and the
// game is restarted (the scene reloaded) as a player would close and reopen it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/race_recorder.h"
#include "engine/platform/analytics_sdk.h"

namespace engine {
class Runtime;
}

namespace game {
class Player;
}

namespace app {

class RaceWatch {
public:
    // `player` names who played in the report when it is not a bot (kWindowPlayer).
    RaceWatch(engine::Runtime& runtime, BotKind bot, std::string player, double raceTimeLimit)
        : runtime(runtime), bot(bot), player(std::move(player)), raceTimeLimit(raceTimeLimit) {}

    // After a frame: the analytics events the frame sent (taken from `recorder`) and the player's look. A
    // decided race is returned.
    std::optional<RaceResult> AfterFrame(RaceRecorder& recorder);
    // A race began (TAP TO PLAY was tapped) and is not decided yet.
    bool IsRacing() const { return hasStarted; }

private:
    game::Player* ThePlayer() const;
    void CountStone();
    // The player's place in the last ranking refresh, 1-based; 0 without a player.
    int32_t Place() const;
    RaceResult Result(bool isWon, int64_t level) const;

    engine::Runtime& runtime;
    BotKind bot;
    std::string player;
    double raceTimeLimit;
    // The frame's events, in room kept from frame to frame.
    std::vector<engine::AnalyticsEvent> frameEvents;
    bool hasStarted = false;
    double startedAt = 0.0;
    // The time limit counts from the end of the previous race (or the start of the run).
    double waitingSince = 0.0;
    int32_t turnedToStone = 0;
    bool wasStone = false;
    bool isRestarting = false;
};

}  // namespace app
