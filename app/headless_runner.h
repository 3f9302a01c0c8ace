#pragma once
// Plays races without a window on the real scene and level files: a bot plays each race from the tap on
// TAP TO PLAY to the win or loss, and then on as a player would (NEXT after a win, RETRY after a loss).
// A race not decided within the time limit counts as a loss and the game is restarted (the scene
// reloaded, as a player would close and reopen it), so a broken level never holds the run up.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/race_bot.h"
#include "app/race_trace.h"

namespace engine {
class Runtime;
}

namespace app {

struct RaceHeat;
struct Replay;

struct HeadlessRun {
    std::filesystem::path scene;
    std::filesystem::path assetsDirectory;
    std::filesystem::path dataDirectory;
    uint64_t seed = 1;
    // The saved level count to start from (level N is count N - 1); unset: what the data folder holds.
    std::optional<int32_t> startLevel;
    // --stay: after a win the same level is played again (the saved count is put back after NEXT).
    bool staysOnLevel = false;
    int32_t races = 1;
    BotKind bot = BotKind::Reckless;
    // How late the careful bot sees what the watcher does (game seconds).
    double reactionSeconds = 0.25;
    // Game seconds a race may take, from the end of the last one, before it counts as a loss (s).
    double raceTimeLimit = 300.0;
    // Append the analytics events to analytics.jsonl in the data folder, as the game does.
    bool writesAnalyticsFile = true;
    // --trace: where every racer's position is written every 0.1 s of game time.
    std::optional<std::filesystem::path> traceFile;
    // --record: where the run's input is written for a replay.
    std::optional<std::filesystem::path> recordFile;
    // --replay: the recorded input to play instead of the bot (whose name is only reported); the run
    // then plays every recorded frame, whatever `races` says.
    const Replay* replay = nullptr;
    // --heatmap: where the player turned to stone and the rays were blocked, summed over the races.
    RaceHeat* heat = nullptr;
    // Played on this runtime (made with these folders and its components registered), reset to `seed`
    // first, instead of a new one: the files it read before are not read again. Null: a runtime of its own.
    engine::Runtime* runtime = nullptr;
};

struct RaceResult {
    int32_t number = 0;
    // The level number the player saw.
    int64_t level = 0;
    BotKind bot = BotKind::Reckless;
    // Who played when it was not a bot (a replay of a windowed run: "window"); empty: `bot`.
    std::string player;
    bool isWon = false;
    // The player's 1-based place in the last ranking refresh.
    int32_t place = 0;
    // Game seconds from the tap on TAP TO PLAY to the decision (s).
    double raceSeconds = 0.0;
    int32_t turnedToStone = 0;
    // Not decided within the time limit: counted as a loss.
    bool isUndecided = false;
    // The race never began: TAP TO PLAY did not show within the time limit.
    bool didNotStart = false;
};

struct RunSummary {
    int32_t races = 0;
    int32_t wins = 0;
    // Game time of the whole run, level changes and waits included (s).
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    // Racers that stood still for over 3 s while neither stone nor finished (with --trace).
    std::vector<StillRacer> stillRacers;
};

// Plays `run.races` races and reports each to `onRace` as soon as it is decided. Nullopt when the scene
// could not be loaded (after its error line).
std::optional<RunSummary> RunHeadless(const HeadlessRun& run,
                                      const std::function<void(const RaceResult&)>& onRace);

}  // namespace app
