// One physics step of a level-sized world, through our physics layer and directly on Bullet, in the same
// run (see level.h for the level and the race). Each repetition builds both worlds afresh and runs the
// same part of the race: the racers land, run one leg to warm up, then the timed part, one leg back and
// one out. The worlds take turns going first in each step, so neither always finds the caches warm.
//
//   PhysicsLevelStep        everything a step does: move requests, probes, rays, the world's step
//   PhysicsLevelWorldStep   the move requests and the world's step alone
//   PhysicsLevelSphereCasts the racers' probes alone
//   PhysicsLevelRays        the watcher's and the cone's rays alone
//
// Every timed cast of both worlds is checked against the exact answer for the shapes where that world has
// them (our world: to 0.1 mm; Bullet: to its collision margin, 4 cm, which rounds its boxes' edges); a
// disagreement fails the run (an error line and a non-zero exit). Counters, per timed step:
//   ours_us, raw_us        each world's time for the benchmark's part (the time column is ours_us);
//   ours_over_raw          the one over the other, from the same run;
//   *_requests_us          of that, the racers' move requests (reading their pose, asking for the move);
//   allocs_per_step        our step's heap allocations through operator new, counted, in the timed part;
//   bt_allocs_per_step     Bullet's own allocations inside our step; raw_allocs_per_step both, for Bullet's;
//   worst_mm, raw_worst_mm the largest error of a cast that agreed with the exact answer;
//   hits_per_step          casts that found something.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "level.h"
#include "level_reference.h"
#include "our_level.h"
#include "raw_level.h"

namespace bench {
namespace {

// Our casts are exact to 0.1 mm; Bullet rounds box edges and corners by its collision margin.
constexpr double kOurTolerance = 1e-4;
constexpr double kRawTolerance = 0.04 + 1e-3;
constexpr int kReportedDisagreements = 3;

bool isAnyDisagreement = false;

enum class Part : int32_t { WholeStep = 0, WorldStep = 1, SphereCasts = 2, Rays = 3 };

struct Totals {
    double moves = 0.0;
    double sphereCasts = 0.0;
    double rays = 0.0;
    double world = 0.0;
    AllocationCount allocations;
    int64_t hits = 0;
    double worstError = 0.0;  // of the casts that agreed with the exact answer (m)

    double Of(Part part) const {
        switch (part) {
            case Part::WholeStep:
                return moves + sphereCasts + rays + world;
            case Part::WorldStep:
                return moves + world;
            case Part::SphereCasts:
                return sphereCasts;
            case Part::Rays:
                return rays;
        }
        return 0.0;
    }
};

// One world's side of the race: its steps, timed by part, and its casts checked.
template <class World>
class Side {
public:
    Side(const Level& level, double tolerance, const char* name)
        : level(level), world(level), reference(level), tolerance(tolerance), name(name) {
        queries.reserve(QueriesPerStep(level));
    }

    void Step(int64_t step, bool isTimed) {
        using Clock = std::chrono::steady_clock;
        const auto timed = [&](double& total, auto&& work) {
            const AllocationCount before = Allocations();
            const auto start = Clock::now();
            work();
            const auto end = Clock::now();
            if (isTimed) {
                total += std::chrono::duration<double>(end - start).count();
                totals.allocations += Allocations() - before;
            }
        };
        const size_t probes = 2 * level.racers.size();
        timed(totals.moves, [&] { world.RequestMoves(step); });
        PlanQueries(level, world.Feet(), step, queries);
        timed(totals.sphereCasts, [&] { world.RunQueries(queries, 0, probes); });
        timed(totals.rays, [&] { world.RunQueries(queries, probes, queries.size()); });
        // The casts saw the world as the last step left it: what they found and where the shapes were is
        // read now, and checked once both worlds have stepped.
        isChecking = isTimed;
        if (isChecking) {
            world.ReadPoses(poses);
            world.ReadFound(found);
        }
        timed(totals.world, [&] { world.StepWorld(); });
    }

    void Check() {
        if (!isChecking)
            return;
        reference.Place(poses);
        for (size_t i = 0; i < queries.size(); ++i) {
            totals.hits += found[i].isHit ? 1 : 0;
            if (disagreementCount >= kReportedDisagreements)
                continue;
            const std::string problem = reference.Check(queries[i], found[i], tolerance, totals.worstError);
            if (problem.empty())
                continue;
            ++disagreementCount;
            disagreements += std::string(disagreements.empty() ? "" : "; ") + name + ": " + problem;
        }
    }

    const Totals& Result() const { return totals; }
    const std::string& Disagreements() const { return disagreements; }

private:
    const Level& level;
    World world;
    LevelReference reference;
    double tolerance;
    const char* name;
    std::vector<Query> queries;
    LevelPoses poses;
    std::vector<Found> found;
    Totals totals;
    bool isChecking = false;
    int disagreementCount = 0;
    std::string disagreements;
};

void Measure(benchmark::State& state, Part part) {
    const Level level = MakeLevel(static_cast<int>(state.range(0)));
    Totals ours;
    Totals raw;
    int64_t races = 0;
    for (auto _ : state) {
        Side<OurLevel> ourSide(level, kOurTolerance, "ours");
        Side<RawLevel> rawSide(level, kRawTolerance, "Bullet");
        for (int64_t step = -(kLandingSteps + kWarmUpSteps); step < kRaceSteps; ++step) {
            const bool isTimed = step >= 0;
            if (step % 2 == 0) {
                ourSide.Step(step, isTimed);
                rawSide.Step(step, isTimed);
            } else {
                rawSide.Step(step, isTimed);
                ourSide.Step(step, isTimed);
            }
            ourSide.Check();
            rawSide.Check();
        }
        const std::string problems = ourSide.Disagreements() + rawSide.Disagreements();
        if (!problems.empty()) {
            isAnyDisagreement = true;
            state.SkipWithError(problems.c_str());
            break;
        }
        const Totals& a = ourSide.Result();
        const Totals& b = rawSide.Result();
        // Per step, so the time column reads as our time for one step of the benchmark's part.
        state.SetIterationTime(a.Of(part) / kRaceSteps);
        for (auto [into, from] : {std::pair{&ours, &a}, std::pair{&raw, &b}}) {
            into->moves += from->moves;
            into->sphereCasts += from->sphereCasts;
            into->rays += from->rays;
            into->world += from->world;
            into->allocations += from->allocations;
            into->hits += from->hits;
            into->worstError = std::max(into->worstError, from->worstError);
        }
        ++races;
    }
    if (races == 0)
        return;
    const auto steps = static_cast<double>(races * kRaceSteps);
    state.counters["racers"] = static_cast<double>(level.racers.size());
    state.counters["steps"] = steps;
    state.counters["ours_us"] = ours.Of(part) / steps * 1e6;
    state.counters["raw_us"] = raw.Of(part) / steps * 1e6;
    state.counters["ours_requests_us"] = ours.moves / steps * 1e6;
    state.counters["raw_requests_us"] = raw.moves / steps * 1e6;
    state.counters["ours_over_raw"] = ours.Of(part) / raw.Of(part);
    state.counters["allocs_per_step"] = static_cast<double>(ours.allocations.cpp) / steps;
    state.counters["bt_allocs_per_step"] = static_cast<double>(ours.allocations.bullet) / steps;
    state.counters["raw_allocs_per_step"] =
        static_cast<double>(raw.allocations.cpp + raw.allocations.bullet) / steps;
    state.counters["worst_mm"] = ours.worstError * 1e3;
    state.counters["raw_worst_mm"] = raw.worstError * 1e3;
    state.counters["hits_per_step"] = static_cast<double>(ours.hits) / steps;
    state.counters["raw_hits_per_step"] = static_cast<double>(raw.hits) / steps;
}

void PhysicsLevelStep(benchmark::State& state) {
    Measure(state, Part::WholeStep);
}
void PhysicsLevelWorldStep(benchmark::State& state) {
    Measure(state, Part::WorldStep);
}
void PhysicsLevelSphereCasts(benchmark::State& state) {
    Measure(state, Part::SphereCasts);
}
void PhysicsLevelRays(benchmark::State& state) {
    Measure(state, Part::Rays);
}

// Whole races per size: enough timed steps for steady figures, few enough for a run of a minute or two.
void Sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(PhysicsLevelStep)->Apply(Sizes)->Arg(10)->Iterations(8);
BENCHMARK(PhysicsLevelStep)->Apply(Sizes)->Arg(100)->Iterations(4);
BENCHMARK(PhysicsLevelStep)->Apply(Sizes)->Arg(1000)->Iterations(2);
BENCHMARK(PhysicsLevelWorldStep)->Apply(Sizes)->Arg(10)->Iterations(8);
BENCHMARK(PhysicsLevelWorldStep)->Apply(Sizes)->Arg(100)->Iterations(4);
BENCHMARK(PhysicsLevelWorldStep)->Apply(Sizes)->Arg(1000)->Iterations(2);
BENCHMARK(PhysicsLevelSphereCasts)->Apply(Sizes)->Arg(10)->Iterations(8);
BENCHMARK(PhysicsLevelSphereCasts)->Apply(Sizes)->Arg(100)->Iterations(4);
BENCHMARK(PhysicsLevelSphereCasts)->Apply(Sizes)->Arg(1000)->Iterations(2);
BENCHMARK(PhysicsLevelRays)->Apply(Sizes)->Arg(10)->Iterations(8);
BENCHMARK(PhysicsLevelRays)->Apply(Sizes)->Arg(100)->Iterations(4);
BENCHMARK(PhysicsLevelRays)->Apply(Sizes)->Arg(1000)->Iterations(2);

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    bench::CountBulletAllocations();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A cast that disagreed with the exact answer fails the run, not only its line of the report.
    return bench::isAnyDisagreement ? 1 : 0;
}
