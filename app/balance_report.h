#pragma once
// The balance report for level designers: every level of the main scene played many times by each bot,
// one row per level and bot with how often the bot won, where it placed, how long its races took and how
// often it was turned to stone. The races may be played on several threads, each with a runtime of its
// own; every race starts afresh from its seed, so the report is the same whatever the number of threads.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/race_bot.h"
#include "app/race_heat.h"

namespace app {

// Starts a thread that runs `work`; throws (std::system_error, as std::thread does) when the system
// cannot make one.
using WorkerStarter = std::function<std::thread(std::function<void()> work)>;

struct BalanceRun {
    std::filesystem::path scene;
    std::filesystem::path assetsDirectory;
    // Settings written while the races run go here, never into the player's own data folder.
    std::filesystem::path dataDirectory;
    int32_t races = 50;
    // --level: only this level (1 = the first); unset: every level of the scene.
    std::optional<int32_t> onlyLevel;
    // Race i of every row plays with seed + i, so each row meets the same watchers and racers.
    uint64_t seed = 1;
    double reactionSeconds = 0.25;
    // Threads that play races at once (at least 1, the calling thread among them); each keeps its
    // settings in a folder of its own under dataDirectory. Where the system cannot make that many, the
    // races are played on the threads it could make, with the same report.
    int32_t jobs = 1;
    // How the threads past the calling one are made; empty: std::thread.
    WorkerStarter startWorker;
    // --heatmap: filled with each race's heat, in the order of the races (level, bot, race).
    std::vector<RaceHeat>* heats = nullptr;
};

// The win rates a level is meant to give a bot, from 0 to 1 (the level's BalanceTargets).
struct WinRateBand {
    double least = 0.0;
    double most = 1.0;
    bool operator==(const WinRateBand&) const = default;
};

struct BalanceRow {
    int32_t level = 0;
    BotKind bot = BotKind::Careful;
    int32_t races = 0;
    double winRate = 0.0;
    double meanPlace = 0.0;
    double meanRaceSeconds = 0.0;
    double meanTurnedToStone = 0.0;
    // The 95 % Wilson interval around the win rate.
    double winRateLow = 0.0;
    double winRateHigh = 0.0;
    // The level's target for this bot, if it sets one.
    std::optional<WinRateBand> target;
};

// The 95 % Wilson score interval of `wins` out of `races` (0 races: the whole of [0, 1]).
WinRateBand WilsonInterval(int32_t wins, int32_t races);
// A row passes when its win rate lies within its target band; unset without a target.
std::optional<bool> PassesTarget(const BalanceRow& row);

// How many levels the scene's LevelManager lists; nullopt (after one error line) when the scene cannot
// be read or lists none.
std::optional<int32_t> CountLevels(const std::filesystem::path& scene);

// Every level with every bot of the bot table, in the table's order; nullopt when the scene could not
// be loaded, a race could not be set up or the memory ran out (after one error line).
std::optional<std::vector<BalanceRow>> RunBalance(const BalanceRun& run);

// Per level of the scene (index 0: level 1), each bot's band from the level's BalanceTargets, keyed by the
// bot's name; nullopt with `problem` when the scene cannot be loaded.
std::optional<std::vector<std::vector<std::optional<WinRateBand>>>> ReadBalanceTargets(
    const std::filesystem::path& assetsDirectory, const std::filesystem::path& scene, std::string& problem);

std::string BalanceTable(const std::vector<BalanceRow>& rows);
// One JSON object per row, one row a line.
std::string BalanceJson(const std::vector<BalanceRow>& rows);
// The win rates as bars, grouped by level, one colour per bot (balance_chart.cpp).
std::string BalanceSvg(const std::vector<BalanceRow>& rows);

}  // namespace app
