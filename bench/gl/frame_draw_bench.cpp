// Frame time of the windowed game under Mesa's software renderer (llvmpipe): a gameplay frame of the main
// scene at the phone size 540 x 1170, from the game's update to the finished picture (glFinish), on level
// 5 (the longest track, with the most racers), the racers running and the watcher looking during part of
// the measured frames (its vision cone and the stone racers drawn too). Software rendering is what CI and a
// machine without a GPU get, and the slowest place the game must stay playable. Without a display the window
// is drawn off screen (SDL's offscreen video driver), so `make bench` runs anywhere Mesa does.
//
// Counters: median and 95th percentile of the frame time (ms) over the measured frames; the median CPU
// time of a frame over all threads (cpu_ms, the renderer's worker threads included); the median and the
// most draw calls of a frame, opaque batches and the surfaces they draw in the last one, the meshes
// uploaded during the measured frames, and in how many of them the watcher was looking.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "app/race_bot.h"
#include "app/screen_view.h"
#include "app/windowed_game.h"
#include "engine/core/runtime.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"

namespace {

// TAP TO PLAY shows after the fade; by frame 90 the race runs. With seed 1 on level 5 the watcher first
// turns around a few seconds in: starting the measured frames here puts its first look inside them.
constexpr int kFramesToGameplay = 150;
// Level 5 is played after four completed levels.
constexpr int32_t kCompletedLevelsBeforeLevel5 = 4;
// A body turned this far from showing its back is looking (degrees).
constexpr float kLookingDegrees = 3.0f;

// CPU time of every thread of the process (s): the renderer's threads included, so the work of a frame
// shows even when other programs keep the cores busy and the wall clock wanders.
double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

void GameplayFrameSoftware540x1170(benchmark::State& state) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0'))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);

    const std::filesystem::path data = std::filesystem::temp_directory_path() / "stonesprint-gl-bench";
    app::WindowedGameSettings settings;
    settings.window.size = {540, 1170};
    settings.window.isHidden = true;
    settings.window.hasVsync = false;
    settings.platform.pausesWhenUnfocused = false;
    settings.scene = std::filesystem::path(STONESPRINT_ASSETS_DIR) / "scenes/main.json";
    settings.assetsDirectory = STONESPRINT_ASSETS_DIR;
    settings.dataDirectory = data;
    settings.seed = 1;
    engine::WindowFailure failure = engine::WindowFailure::None;
    std::string problem;
    auto game = app::WindowedGame::Start(settings, &failure, &problem);
    if (!game) {
        state.SkipWithError(("no window for the software renderer: " + problem).c_str());
        return;
    }
    // Before the first frame: the level manager reads the saved count when the scene starts.
    game->GetRuntime().Settings().SetInt(game::LevelManager::PrefsLevelKey, kCompletedLevelsBeforeLevel5);
    app::RaceBot bot(game->GetRuntime(), app::BotKind::Reckless);
    const app::ScreenView screen(game->GetRuntime());
    for (int frame = 0; frame < kFramesToGameplay; ++frame) {
        game->Frame(1.0f / 60.0f);
        bot.AfterFrame(false);
    }
    const int64_t uploadsBefore = game->Renderer().LastFrame().meshUploads;
    std::vector<double> milliseconds;
    std::vector<double> cpuMilliseconds;
    std::vector<double> drawCalls;
    int64_t lookingFrames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessSeconds();
        game->Frame(1.0f / 60.0f);
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        milliseconds.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        cpuMilliseconds.push_back((ProcessSeconds() - cpuStart) * 1000.0);
        drawCalls.push_back(game->Renderer().LastFrame().DrawCalls());
        const auto watcher = screen.FindWatcher();
        lookingFrames +=
            watcher && (watcher->isWarningShown || watcher->turnedDegrees > kLookingDegrees) ? 1 : 0;
        bot.AfterFrame(false);
    }
    if (game::GameManager::LevelIdentifier() != "5") {
        state.SkipWithError(
            ("the measured frames played level " + game::GameManager::LevelIdentifier() + ", not level 5")
                .c_str());
        return;
    }
    const engine::FrameStats& stats = game->Renderer().LastFrame();
    state.counters["median_ms"] = Percentile(milliseconds, 0.5);
    state.counters["p95_ms"] = Percentile(milliseconds, 0.95);
    state.counters["cpu_ms"] = Percentile(cpuMilliseconds, 0.5);
    state.counters["draw_calls"] = Percentile(drawCalls, 0.5);
    state.counters["draw_calls_max"] = Percentile(drawCalls, 1.0);
    state.counters["looking_frames"] = static_cast<double>(lookingFrames);
    state.counters["batches"] = static_cast<double>(stats.opaqueBatches);
    state.counters["surfaces"] = static_cast<double>(stats.opaqueSurfaces);
    // Meshes sent to the GPU again during the measured frames: only meshes that changed should be.
    state.counters["uploads"] = static_cast<double>(stats.meshUploads - uploadsBefore);
    game.reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(GameplayFrameSoftware540x1170)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
