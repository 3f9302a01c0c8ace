// Cost of one frame of the engine core: lifecycle dispatch plus routine resumption; the frame of an empty
// scene (the floor every headless run pays); and resolving handles.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/testing/harness.h"
#include "engine/core/time.h"

namespace {

// A component the size of a typical game behaviour: a per-frame call and one routine always running.
class Ticker : public engine::Component {
    ENGINE_COMPONENT("Ticker")
public:
    int64_t frames = 0;
    int64_t steps = 0;
    bool waitsForSteps = false;

    Ticker() {
        RegisterRoutine("TickRoutine", [this] { return TickRoutine(); });
    }
    void OnFrame() override { ++frames; }

    engine::Routine TickRoutine() {
        while (true) {
            if (waitsForSteps) {
                co_await engine::Wait::NextPhysicsStep();
            } else {
                co_await engine::Wait::NextFrame();
            }
            ++steps;
        }
    }
};

void BuildScene(engine::Harness& harness, int count, bool waitsForSteps) {
    for (int i = 0; i < count; ++i) {
        auto* ticker = harness.GetScene().CreateObject("Ticker").AddComponent<Ticker>();
        ticker->waitsForSteps = waitsForSteps;
        ticker->StartRoutine("TickRoutine");
    }
    harness.Advance();
}

// One 1/60 s frame of a scene with N components, each with one routine waiting a frame.
void CoreFrameWithRoutines(benchmark::State& state) {
    engine::Harness harness;
    BuildScene(harness, static_cast<int>(state.range(0)), false);
    for (auto _ : state)
        harness.Advance();
    state.counters["routines"] = static_cast<double>(harness.GetRuntime().Routines().RunningCount());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CoreFrameWithRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One 0.02 s frame (exactly one physics step) where every routine waits for the next physics step.
void CoreFrameWithStepRoutines(benchmark::State& state) {
    engine::Harness harness;
    harness.GetRuntime().SetHeadlessDelta(0.02f);
    BuildScene(harness, static_cast<int>(state.range(0)), true);
    for (auto _ : state)
        harness.Advance();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CoreFrameWithStepRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One 1/60 s frame with nothing in the scene: clocks, the physics step due about every frame, the phases.
void CoreEmptyFrame(benchmark::State& state) {
    engine::Harness harness;
    for (auto _ : state)
        harness.Advance();
    state.counters["steps"] = static_cast<double>(engine::Time::PhysicsStepCount());
}
BENCHMARK(CoreEmptyFrame);

// Resolving N handles to live components, half of them through a destroyed-and-reused slot's stale handle.
void CoreHandleGet(benchmark::State& state) {
    engine::Harness harness;
    std::vector<engine::Handle<Ticker>> handles;
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto* ticker = harness.GetScene().CreateObject("Ticker").AddComponent<Ticker>();
        handles.emplace_back(ticker);
        if (i % 2 == 1)
            harness.GetScene().DestroyImmediate(&ticker->GetGameObject());
    }
    harness.Advance();
    for (auto _ : state) {
        int64_t live = 0;
        for (const auto& handle : handles)
            live += handle.Get() != nullptr ? 1 : 0;
        benchmark::DoNotOptimize(live);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CoreHandleGet)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
