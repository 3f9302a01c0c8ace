// Level 5's physics on raw Bullet beside the game's own headless race of level 5, in one run: how many
// game seconds each simulates per wall second on one core (see raw_floor_level.h for what the raw side
// holds and casts). Before the timed part the raw world's rays and probes are cast beside the game's own
// queries on the same level at the same moment, and the run fails on any disagreement.
//
//   RawFloorLevel5/cone:C   C = 1: the cone's fan is cast every step, as the game cast it before a run
//                           without a window stopped drawing it; 0: without the cone, as the game now runs
//
// Counters:
//   gameSecondsPerWallSecond      the raw side's, from its first step until every racer met the finish or
//                                 the game's mean race time of level 5 had passed;
//   ourGameSecondsPerWallSecond   the game's headless reckless races of level 5 (seeds 1 to 5, the headless
//                                 race benchmark's), played in the same run;
//   oursOverRaw                   the second over the first;
//   raysPerStep                   rays and probes the raw side cast per step;
//   racersFinished                racers whose trigger met the finish on the raw side (the others stand
//                                 against a block or a crate on the straight line);
//   queriesChecked                raw queries compared with the game's before the timed part.

#include <chrono>
#include <cmath>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "game/watcher/detail/ray_fan.h"
#include "game_under_test.h"
#include "raw_floor_level.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kLevel = 5;
constexpr int64_t kOurRaces = 5;
// How far apart the two worlds' hit distances may be (m): Bullet's ray and sweep tests converge to
// within a millimetre or so, ours are worked out exactly.
constexpr float kDistanceTolerance = 5e-3f;

bool Agrees(const FloorHit& raw, bool isOurHit, const engine::RaycastHit& ours) {
    if (raw.isHit != isOurHit)
        return false;
    return !raw.isHit || (raw.collider == ours.collider.Get() && std::abs(raw.distance - ours.distance) <= kDistanceTolerance);
}

std::string Describe(const FloorHit& raw, bool isOurHit, const engine::RaycastHit& ours) {
    const auto name = [](const engine::Collider* collider) {
        return collider != nullptr ? collider->GetGameObject().Path() : std::string("nothing");
    };
    return ": raw " + (raw.isHit ? name(raw.collider) + " at " + std::to_string(raw.distance) : "nothing") +
           ", ours " + (isOurHit ? name(ours.collider.Get()) + " at " + std::to_string(ours.distance) : "nothing");
}

// The fans and every racer's probes in both worlds as the level stands; the number compared, or -1 at the
// first disagreement (named in `problem`).
int64_t CheckQueries(engine::Runtime& runtime, const FloorLevel& level, RawFloorWorld& raw, std::string& problem) {
    engine::PhysicsWorld* ours = runtime.GetSystem<engine::PhysicsWorld>();
    int64_t checked = 0;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    for (const FloorFan* fan : {&level.cone, &level.watcher}) {
        for (int32_t i = 0; i < fan->count; ++i) {
            const glm::vec3 direction =
                game::detail::FanDirection(fan->yaw, up, game::detail::FanAngle(i, fan->count, fan->halfAngle));
            engine::RaycastHit hit;
            const bool isHit = ours->Raycast(fan->origin, direction, fan->length, engine::LayerMask(fan->mask), hit);
            const FloorHit rawHit = raw.Ray(fan->origin, direction, fan->length, fan->mask);
            if (!Agrees(rawHit, isHit, hit)) {
                problem = std::string(fan == &level.cone ? "cone" : "watcher") + " ray " + std::to_string(i) +
                          Describe(rawHit, isHit, hit);
                return -1;
            }
            ++checked;
        }
    }
    for (size_t r = 0; r < level.racers.size(); ++r) {
        const glm::vec3 feet = raw.RacerFeet(r);
        const glm::vec3 origin = feet + up;
        const glm::vec3 toFinish = level.finish - feet;
        for (const glm::vec3& direction : {glm::vec3(0.0f, 0.0f, 1.0f), toFinish, glm::vec3(1.0f, 0.0f, 0.2f)}) {
            engine::RaycastHit hit;
            const bool isHit = ours->SphereCast(origin, level.probeRadius, direction, level.probeLength,
                                                engine::LayerMask(level.probeMask), hit);
            const FloorHit rawProbe = raw.Probe(origin, direction, level.probeLength, level.probeMask);
            if (!Agrees(rawProbe, isHit, hit)) {
                problem = "probe of racer " + std::to_string(r) + Describe(rawProbe, isHit, hit);
                return -1;
            }
            // Long rays along the track from each racer, through the crates and blocks ahead.
            const bool isRayHit = ours->Raycast(origin, direction, 100.0f, engine::LayerMask(level.probeMask), hit);
            const FloorHit rawRay = raw.Ray(origin, direction, 100.0f, level.probeMask);
            if (!Agrees(rawRay, isRayHit, hit)) {
                problem = "track ray of racer " + std::to_string(r) + Describe(rawRay, isRayHit, hit);
                return -1;
            }
            checked += 2;
        }
    }
    return checked;
}

void RawFloorLevel5(benchmark::State& state) {
    const bool castsCone = state.range(0) != 0;
    auto runtime = StartGame(1, kLevel - 1);
    for (int frame = 0; runtime && frame < 3 && LevelName(*runtime) != "Level5"; ++frame)
        runtime->Frame();
    if (!runtime || LevelName(*runtime) != "Level5") {
        state.SkipWithError("the main scene did not place level 5");
        return;
    }
    const FloorLevel level = ReadFloorLevel(*runtime);
    if (level.racers.size() != 9 || level.cone.count <= 0 || level.watcher.count <= 0) {
        state.SkipWithError("level 5 was read without its nine racers, its cone or its watcher");
        return;
    }
    int64_t checked = 0;
    {
        RawFloorWorld check(level);
        std::string problem;
        checked = CheckQueries(*runtime, level, check, problem);
        if (checked < 0) {
            state.SkipWithError(("the raw world disagrees with the game: " + problem).c_str());
            return;
        }
    }
    runtime.reset();

    // The game's races first: the raw race lasts as long as theirs on average, since a racer driven
    // straight may stand against a block or a crate until the end, as a racer of the game may.
    double ourGame = 0.0;
    double ourWall = 0.0;
    for (int64_t race = 1; race <= kOurRaces; ++race) {
        PlayedRace played;
        if (!PlayRecklessRace(kLevel, static_cast<uint64_t>(race), played)) {
            state.SkipWithError("the game's race of level 5 was not played to its decision");
            return;
        }
        ourGame += played.gameSeconds;
        ourWall += played.wallSeconds;
    }
    const auto raceSteps = static_cast<int64_t>(ourGame / static_cast<double>(kOurRaces) /
                                                static_cast<double>(engine::Time::kFixedDeltaTime));

    double wall = 0.0;
    int64_t steps = 0;
    int64_t rays = 0;
    int32_t finished = 0;
    for (auto _ : state) {
        RawFloorWorld raw(level);
        const auto start = Clock::now();
        int64_t step = 0;
        for (; step < raceSteps && !raw.AllFinished(); ++step)
            raw.Step(step, castsCone);
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        steps += step;
        rays += raw.RaysCast();
        finished = raw.Finished();
        if (raw.Finished() == 0) {
            state.SkipWithError("no raw racer met the finish");
            return;
        }
    }
    const double rawRate = static_cast<double>(steps) * engine::Time::kFixedDeltaTime / wall;
    const double ourRate = ourGame / ourWall;
    state.counters["gameSecondsPerWallSecond"] = rawRate;
    state.counters["ourGameSecondsPerWallSecond"] = ourRate;
    state.counters["oursOverRaw"] = ourRate / rawRate;
    state.counters["raysPerStep"] = static_cast<double>(rays) / static_cast<double>(steps);
    state.counters["racersFinished"] = finished;
    state.counters["queriesChecked"] = static_cast<double>(checked);
}
BENCHMARK(RawFloorLevel5)->ArgName("cone")->Arg(1)->Arg(0)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
