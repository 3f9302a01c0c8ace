// Whole headless races of each shipped level, played by the reckless bot as the headless runner plays
// them: how many seconds of game the game simulates per second of wall time on one core, with the scene
// load timed apart; and how many heap allocations a physics step costs while the race runs, outside the
// frames of the 0.3 s ranking refresh (which builds a new sorted list and a new board text by design).
//
//   HeadlessRace/level:N   N = 1..5, the level file played (levels/levelN.json, saved count N - 1)
//
// Counters:
//   gameSecondsPerWallSecond  game time from the end of the load to the decision, over its wall time
//                             (every frame and the bot's look at the screen after it);
//   loadMs                    the main scene's load, per race: the first race's with the runtime's start,
//                             the others' with the reset of the same runtime, as --balance plays a
//                             thread's races;
//   gameSecondsPerRace        game time from the load to the decision;
//   allocationsPerStep        heap allocations (operator new and Bullet's) inside the frames of the race,
//                             from the tap to the decision, outside the refresh frames, per physics step;
//   allocationsPerRefresh     the same in the refresh frames, per refresh;
// The label gives the racers' final poses of the last race folded into a number (the digest); it must not
// change with a change that only makes the game faster.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "app/race_bot.h"
#include "engine/core/time.h"
#include "game_under_test.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// Races per level, one seed each: enough for the figures to cover wins, losses and stone poses rather
// than one lucky race.
constexpr int64_t kRaces = 5;
// Frames before a race that has not been decided counts as broken (300 s of game time).
constexpr int kFrameLimit = 60 * 300;

void HeadlessRace(benchmark::State& state) {
    const int32_t level = static_cast<int32_t>(state.range(0));
    double simulated = 0.0;
    double raceWall = 0.0;
    double loadWall = 0.0;
    AllocationCount quietAllocations;
    int64_t quietSteps = 0;
    AllocationCount refreshAllocations;
    int64_t refreshes = 0;
    uint32_t digest = 0;
    uint64_t seed = 0;
    std::unique_ptr<engine::Runtime> runtime;
    for (auto _ : state) {
        const auto loadStart = Clock::now();
        if (!runtime) {
            runtime = StartGame(++seed, level - 1);
        } else if (!RestartGame(*runtime, ++seed, level - 1)) {
            runtime.reset();
        }
        loadWall += std::chrono::duration<double>(Clock::now() - loadStart).count();
        if (!runtime) {
            state.SkipWithError("the main scene did not load");
            return;
        }
        const double loadedAt = engine::Time::GameTime();
        app::RaceBot bot(*runtime, app::BotKind::Reckless);
        const auto raceStart = Clock::now();
        for (int frame = 0; frame < kFrameLimit && Events(*runtime).size() < 2; ++frame) {
            const bool isRacing = Events(*runtime).size() == 1;
            const char* board = BoardText(*runtime);
            const AllocationCount before = Allocations();
            const int64_t stepsBefore = engine::Time::PhysicsStepCount();
            runtime->Frame();
            const AllocationCount spent = Allocations() - before;
            bot.AfterFrame(true);
            // The frame that ends the race runs the decision's one-off work; it is not a race step.
            if (!isRacing || Events(*runtime).size() != 1)
                continue;
            if (BoardText(*runtime) != board) {
                refreshAllocations += spent;
                ++refreshes;
            } else {
                quietAllocations += spent;
                quietSteps += engine::Time::PhysicsStepCount() - stepsBefore;
            }
        }
        raceWall += std::chrono::duration<double>(Clock::now() - raceStart).count();
        if (Events(*runtime).size() < 2) {
            state.SkipWithError("the race was not decided in 300 s of game time");
            return;
        }
        if (LevelName(*runtime) != "Level" + std::to_string(level)) {
            state.SkipWithError("the scene did not place the level asked for");
            return;
        }
        simulated += engine::Time::GameTime() - loadedAt;
        digest = SimulationDigest(*runtime);
    }
    const auto races = static_cast<double>(state.iterations());
    state.counters["gameSecondsPerWallSecond"] = simulated / raceWall;
    state.counters["loadMs"] = 1e3 * loadWall / races;
    state.counters["gameSecondsPerRace"] = simulated / races;
    state.counters["allocationsPerStep"] =
        quietSteps > 0 ? static_cast<double>(quietAllocations.Total()) / static_cast<double>(quietSteps)
                       : 0.0;
    state.counters["allocationsPerRefresh"] =
        refreshes > 0 ? static_cast<double>(refreshAllocations.Total()) / static_cast<double>(refreshes)
                      : 0.0;
    char label[32];
    std::snprintf(label, sizeof label, "digest %08x", digest);
    state.SetLabel(label);
}
BENCHMARK(HeadlessRace)
    ->ArgName("level")
    ->DenseRange(1, 5)
    ->Iterations(kRaces)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
