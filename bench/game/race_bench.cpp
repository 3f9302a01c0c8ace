// Whole headless races of the shipped level played by the reckless bot: how many seconds of game the
// game simulates per second of wall time on one core, and how many heap allocations a physics step costs
// while the race runs, outside the frames of the 0.3 s ranking refresh (which builds a new sorted list
// and a new board text by design). Allocations are counted by replacing the global operator new.

#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>

#include "app/engine_setup.h"
#include "app/headless_runner.h"
#include "app/race_bot.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/text.h"
#include "game/presentation/ui_manager.h"

namespace {

std::atomic<uint64_t> allocations{0};

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    if (void* memory = std::aligned_alloc(align, ((size == 0 ? 1 : size) + align - 1) / align * align))
        return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

namespace {

// Races per run of each benchmark, one seed each: enough for the figures to cover wins, losses and
// stone poses rather than one lucky race.
constexpr int64_t kRaces = 5;

std::filesystem::path DataFolder() {
    const auto folder = std::filesystem::temp_directory_path() / "stonesprint-game-bench";
    std::filesystem::create_directories(folder);
    return folder;
}

// A whole race from a fresh start: the scene load, the level change, the tap and the race to its end.
void HeadlessRaceReckless(benchmark::State& state) {
    double simulated = 0.0;
    double wall = 0.0;
    uint64_t seed = 0;
    for (auto _ : state) {
        app::HeadlessRun run;
        run.scene = STONESPRINT_ASSETS_DIR "/scenes/main.json";
        run.assetsDirectory = STONESPRINT_ASSETS_DIR;
        run.dataDirectory = DataFolder();
        run.seed = ++seed;
        run.startLevel = 0;
        run.writesAnalyticsFile = false;
        bool isDecided = false;
        const auto began = std::chrono::steady_clock::now();
        const auto summary =
            app::RunHeadless(run, [&](const app::RaceResult& race) { isDecided = !race.isUndecided; });
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (!summary || !isDecided) {
            state.SkipWithError("the race was not played to a decision");
            return;
        }
        simulated += summary->simulatedSeconds;
    }
    state.counters["gameSecondsPerWallSecond"] = simulated / wall;
    state.counters["gameSecondsPerRace"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(HeadlessRaceReckless)->Iterations(kRaces)->Unit(benchmark::kMillisecond);

const std::vector<engine::AnalyticsEvent>& Events(engine::Runtime& runtime) {
    auto& sdk = runtime.GetSystem<engine::PlatformServices>()->GetAnalytics();
    return dynamic_cast<engine::RecordingAnalyticsSdk&>(sdk).Events();
}

// The board's text buffer: every refresh assigns a freshly built text, so its buffer changes exactly in
// the frames the refresh runs (the text is far longer than a string keeps inline).
const char* BoardText(engine::Runtime& runtime) {
    const auto* ui = runtime.GetScene().FindFirst<game::UIManager>();
    return ui != nullptr && ui->namesList ? ui->namesList->text.data() : nullptr;
}

// The race itself, from the tap to the decision, frame by frame.
void RaceAllocationsPerPhysicsStep(benchmark::State& state) {
    uint64_t quietAllocations = 0;
    int64_t quietSteps = 0;
    uint64_t refreshAllocations = 0;
    int64_t refreshes = 0;
    uint64_t seed = 0;
    for (auto _ : state) {
        engine::RuntimeOptions options;
        options.dataDirectory = DataFolder();
        options.seed = ++seed;
        engine::Runtime runtime(options);
        app::RegisterAllComponents(runtime.Components());
        app::InstallSystems(runtime, {.writesAnalyticsFile = false});
        if (!runtime.LoadScene(runtime.AssetPath("scenes/main.json").value())) {
            state.SkipWithError("the main scene did not load");
            return;
        }
        app::RaceBot bot(runtime, app::BotKind::Reckless);
        for (int frame = 0; frame < 60 * 300 && Events(runtime).size() < 2; ++frame) {
            const bool isRacing = Events(runtime).size() == 1;
            const char* board = BoardText(runtime);
            const uint64_t allocationsBefore = allocations.load(std::memory_order_relaxed);
            const int64_t stepsBefore = engine::Time::PhysicsStepCount();
            runtime.Frame();
            // The bot reads the screen by walking the UI; that is the test rig's cost, not the game's.
            const uint64_t spent = allocations.load(std::memory_order_relaxed) - allocationsBefore;
            bot.AfterFrame(false);
            // The frame that ends the race runs the decision's one-off work; it is not a race step.
            if (!isRacing || Events(runtime).size() != 1)
                continue;
            if (BoardText(runtime) != board) {
                refreshAllocations += spent;
                ++refreshes;
            } else {
                quietAllocations += spent;
                quietSteps += engine::Time::PhysicsStepCount() - stepsBefore;
            }
        }
        if (Events(runtime).size() < 2) {
            state.SkipWithError("the race was not decided in 300 s of game time");
            return;
        }
    }
    state.counters["allocationsPerStep"] =
        quietSteps > 0 ? static_cast<double>(quietAllocations) / static_cast<double>(quietSteps) : 0.0;
    state.counters["allocationsPerRefresh"] =
        refreshes > 0 ? static_cast<double>(refreshAllocations) / static_cast<double>(refreshes) : 0.0;
    state.counters["stepsMeasured"] = static_cast<double>(quietSteps);
}
BENCHMARK(RaceAllocationsPerPhysicsStep)->Iterations(kRaces)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // One core: the game runs on one thread, and a pinned process is not moved between cores mid-race.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    // The finishers' names the racers log would break up the table.
    engine::Log::SetSink([](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / "stonesprint-game-bench", ignored);
    return 0;
}
