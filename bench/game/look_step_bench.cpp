// One physics step of level 5 while the watcher looks: its detection fan casts its rays, the vision cone
// rebuilds its mesh and the racers run (the reckless bot holds the player's joystick). The game is started
// as the headless runner starts it, on the main scene at the saved count that places levels/level5.json,
// and played at the game's frame rate; every frame from the first step of a look to the last is timed
// (the bot's look at the screen between frames is not), for every look of the race.
//
// Counters, per physics step of a look:
//   usPerStep             the look's frames' time over its steps (a frame's own work included);
//   allocationsPerStep    heap allocations (operator new and Bullet's) in those frames, outside the
//                         frames of the 0.3 s ranking refresh; allocationsPerRefresh, per refresh frame;
//   raysPerStep           rays the watcher's fan had to cast (its rayCount, as read each step);
//   movingRacersPerStep   racers running (not standing, not stone) at the end of the step;
//   stepsMeasured, refreshesMeasured.

#include <chrono>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "app/race_bot.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/flow/game_manager.h"
#include "game/racers/base_character.h"
#include "game/watcher/field_of_view.h"
#include "game/watcher/looker.h"
#include "game_under_test.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kLevel5SavedCount = 4;
constexpr int kFrameLimit = 60 * 300;

bool IsLooking(engine::Runtime& runtime) {
    const auto* looker = runtime.GetScene().FindFirst<game::Looker>();
    return looker != nullptr && looker->IsRoutineRunning("CharacterCheckRoutine");
}

int32_t MovingRacers(engine::Runtime& runtime) {
    const auto* manager = runtime.GetScene().FindFirst<game::GameManager>();
    int32_t moving = 0;
    for (const auto& racer : manager->levelCharacters)
        moving += racer && racer->IsMobile() && !racer->HasTurnedToStone() ? 1 : 0;
    return moving;
}

void LookStepLevel5(benchmark::State& state) {
    double wall = 0.0;
    int64_t steps = 0;
    AllocationCount quietAllocations;
    int64_t quietSteps = 0;
    AllocationCount refreshAllocations;
    int64_t refreshes = 0;
    int64_t rays = 0;
    int64_t moving = 0;
    uint64_t seed = 0;
    for (auto _ : state) {
        auto runtime = StartGame(++seed, kLevel5SavedCount);
        if (!runtime) {
            state.SkipWithError("the main scene did not load");
            return;
        }
        app::RaceBot bot(*runtime, app::BotKind::Reckless);
        double raceWall = 0.0;
        for (int frame = 0; frame < kFrameLimit && Events(*runtime).size() < 2; ++frame) {
            const bool isMeasured = Events(*runtime).size() == 1 && IsLooking(*runtime);
            const char* board = BoardText(*runtime);
            const int64_t stepsBefore = engine::Time::PhysicsStepCount();
            const AllocationCount before = Allocations();
            const auto start = Clock::now();
            runtime->Frame();
            const auto end = Clock::now();
            const AllocationCount spent = Allocations() - before;
            const int64_t stepped = engine::Time::PhysicsStepCount() - stepsBefore;
            const auto* looker = runtime->GetScene().FindFirst<game::Looker>();
            const auto* fieldOfView = looker != nullptr ? looker->fieldOfView.Get() : nullptr;
            // A look measured from its first step to its last; the frame that decides the race runs the
            // decision's one-off work and is left out.
            if (isMeasured && IsLooking(*runtime) && Events(*runtime).size() == 1) {
                raceWall += std::chrono::duration<double>(end - start).count();
                steps += stepped;
                rays += stepped * (fieldOfView != nullptr ? fieldOfView->rayCount : 0);
                moving += stepped * MovingRacers(*runtime);
                if (BoardText(*runtime) != board) {
                    refreshAllocations += spent;
                    ++refreshes;
                } else {
                    quietAllocations += spent;
                    quietSteps += stepped;
                }
            }
            bot.AfterFrame(true);
        }
        if (Events(*runtime).size() < 2) {
            state.SkipWithError("the race was not decided in 300 s of game time");
            return;
        }
        if (LevelName(*runtime) != "Level5") {
            state.SkipWithError("the main scene did not place level 5");
            return;
        }
        state.SetIterationTime(raceWall);
        wall += raceWall;
    }
    if (steps == 0) {
        state.SkipWithError("the watcher never looked");
        return;
    }
    const auto perStep = [steps](double value) { return value / static_cast<double>(steps); };
    state.counters["usPerStep"] = perStep(1e6 * wall);
    state.counters["allocationsPerStep"] =
        quietSteps > 0 ? static_cast<double>(quietAllocations.Total()) / static_cast<double>(quietSteps)
                       : 0.0;
    state.counters["allocationsPerRefresh"] =
        refreshes > 0 ? static_cast<double>(refreshAllocations.Total()) / static_cast<double>(refreshes)
                      : 0.0;
    state.counters["raysPerStep"] = perStep(static_cast<double>(rays));
    state.counters["movingRacersPerStep"] = perStep(static_cast<double>(moving));
    state.counters["stepsMeasured"] = static_cast<double>(steps);
    state.counters["refreshesMeasured"] = static_cast<double>(refreshes);
}
BENCHMARK(LookStepLevel5)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
