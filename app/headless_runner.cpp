/*
 * Runs a whole session of races in one call: it readies a runtime, loads the scene, steps frames
 * driven by a bot or a replay, and gathers the summary. Both loops go through the same afterFrame
 * step, where the watch decides that a race is over and the count, the wins and the onRace call
 * follow. The order of the setup matters: the systems are installed before the recorder is put
 * into the services, and the start level is set before the scene loads. A setup or output file
 * error ends the run with nullopt.
 */
#include "app/headless_runner.h"

#include "app/race_heat.h"

#include <chrono>
#include <memory>
#include <string>

#include "app/engine_setup.h"
#include "app/level_stay.h"
#include "app/race_recorder.h"
#include "app/race_recording.h"
#include "app/race_watch.h"
#include "app/replay_feed.h"
#include "app/replay_file.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"
#include "engine/platform/file_analytics_sdk.h"
#include "engine/platform/platform_services.h"
#include "game/flow/level_manager.h"

namespace app {

std::optional<RunSummary> RunHeadless(const HeadlessRun& run,
                                      const std::function<void(const RaceResult&)>& onRace) {
    const auto wallStart = std::chrono::steady_clock::now();
    engine::RuntimeOptions options;
    options.assetsDirectory = run.assetsDirectory;
    options.dataDirectory = run.dataDirectory;
    options.seed = run.seed;
    // A replay sets its own start level below, which must not replace the player's saved progress.
    options.keepsSettingsInMemory = run.replay != nullptr;
    std::unique_ptr<engine::Runtime> ownRuntime;
    // The options above reach only a runtime made here; one passed in keeps the folders it was
    // made with and takes just the seed.
    if (run.runtime != nullptr)
        run.runtime->Reset(run.seed);
    else
        ownRuntime = std::make_unique<engine::Runtime>(options);
    engine::Runtime& runtime = run.runtime != nullptr ? *run.runtime : *ownRuntime;
    // A game without its layers and tags would misroute every ray.
    if (!runtime.Project().IsReadyForGame(run.assetsDirectory / "project.json"))
        return std::nullopt;
    if (ownRuntime)
        RegisterAllComponents(runtime.Components());
    // Nothing is drawn and no rule reads a bone: the poses would be written for no one.
    InstallSystems(runtime, {.writesAnalyticsFile = false, .posesBones = false});
    std::unique_ptr<engine::AnalyticsSdk> file;
    if (run.writesAnalyticsFile)
        file = std::make_unique<engine::FileAnalyticsSdk>(run.dataDirectory);
    // The recorder takes the analytics place and owns the file writer, which is why InstallSystems
    // was told not to add one; a null writer means no file.
    auto& recorder =
        runtime.GetSystem<engine::PlatformServices>()->UseAnalytics<RaceRecorder>(std::move(file));
    if (run.startLevel)
        runtime.Settings().SetInt(game::LevelManager::PrefsLevelKey, *run.startLevel);
    // Read back after the override and before any frame can move it on, so the recording's header
    // holds the count the run really starts from; 0, the first level, when nothing is saved.
    const int32_t startLevel = runtime.Settings().GetInt(game::LevelManager::PrefsLevelKey, 0);
    if (!runtime.LoadScene(run.scene))
        return std::nullopt;

    std::unique_ptr<RaceRecording> recording;
    if (run.recordFile) {
        std::string problem;
        // Either step may fail and fill in the problem; recording then stays null and the one
        // error line below serves both.
        if (auto header = RecordingHeader(run, startLevel, false, std::string(BotName(run.bot)), problem))
            recording = RaceRecording::Start(*run.recordFile, *header, runtime, problem);
        if (!recording) {
            engine::Log::Error("stonesprint: --record " + run.recordFile->string() + ": " + problem);
            return std::nullopt;
        }
    }
    const bool isReplayOfWindow = run.replay != nullptr && run.replay->header.isWindowed;
    RaceWatch watch(runtime, run.bot, isReplayOfWindow ? std::string(kWindowPlayer) : std::string(),
                    run.raceTimeLimit);
    RunSummary summary;
    LevelStay stay(runtime, run.staysOnLevel);
    std::unique_ptr<RaceTrace> trace;
    if (run.traceFile) {
        std::string problem;
        trace = RaceTrace::Open(*run.traceFile, problem);
        if (!trace) {
            engine::Log::Error("stonesprint: --trace " + run.traceFile->string() + ": " + problem);
            return std::nullopt;
        }
    }
    auto afterFrame = [&] {
        stay.AfterFrame();
        // Sampled before the race is counted, so its last frame is still its own.
        if (trace)
            trace->AfterFrame(runtime, watch.IsRacing() ? summary.races + 1 : 0);
        // Like the trace, the heat must see IsRacing before the watch handles this frame.
        if (run.heat != nullptr)
            run.heat->AfterFrame(runtime, watch.IsRacing());
        if (std::optional<RaceResult> result = watch.AfterFrame(recorder)) {
            // Gives the race the number its trace samples already carry: after two counted races
            // the third is traced as 2 + 1, and becomes 3 here.
            result->number = ++summary.races;
            summary.wins += result->isWon ? 1 : 0;
            onRace(*result);
        }
    };
    // A recording that cannot be written stops the run at once: the races after it would be lost.
    auto isRecordingBroken = [&recording] { return recording && recording->HasFailed(); };
    if (run.replay != nullptr) {
        ReplayFeed feed(runtime, *run.replay);
        // Frames count from 1, and the recorded length ends the loop, so the summary may hold more
        // or fewer races than run.races.
        for (int64_t frame = 1; frame <= feed.FrameCount() && !isRecordingBroken(); ++frame) {
            runtime.Frame(feed.DeltaOf(frame));
            afterFrame();
        }
    } else {
        RaceBot bot(runtime, run.bot, run.reactionSeconds);
        while (summary.races < run.races && !isRecordingBroken()) {
            runtime.Frame();
            afterFrame();
            // No input follows the last race: with races = 1, the deciding frame makes the count
            // 1, the bot is skipped and the loop ends.
            if (summary.races < run.races)
                bot.AfterFrame(true);
        }
    }
    if (recording) {
        std::string problem;
        // A failure here drops the summary, though onRace has already reported the races.
        if (!recording->Finish(problem)) {
            engine::Log::Error("stonesprint: --record " + run.recordFile->string() + ": " + problem);
            return std::nullopt;
        }
    }
    if (trace) {
        std::string problem;
        if (!trace->Finish(problem)) {
            engine::Log::Error("stonesprint: --trace " + run.traceFile->string() + ": " + problem);
            return std::nullopt;
        }
        summary.stillRacers = trace->StillRacers();
    }
    summary.simulatedSeconds = engine::Time::GameTime();
    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return summary;
}

}  // namespace app
