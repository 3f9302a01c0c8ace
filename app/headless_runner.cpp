#include "app/headless_runner.h"

#include <memory>
#include <string>

#include "app/engine_setup.h"
#include "app/race_recorder.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/file_analytics_sdk.h"
#include "engine/platform/platform_services.h"
#include "game/flow/game_manager.h"
#include "game/presentation/ranking_board.h"
#include "game/racers/base_character.h"
#include "game/racers/player.h"

namespace app {

namespace {

// One line for a decided race: "Race 1 (level 1): finishers Emma, YOU, Anya; won, 2nd, after 845 frames".
std::string DescribeRace(int32_t number, const engine::AnalyticsEvent& finished, int64_t frames) {
    const game::GameManager* manager = game::GameManager::Instance();
    std::string finishers;
    for (const auto& character : manager->finishedCharacters) {
        if (!character)
            continue;
        finishers += (finishers.empty() ? "" : ", ") + character->CharacterName();
    }
    int32_t place = 0;
    for (size_t i = 0; i < manager->levelCharacters.size(); ++i) {
        if (manager->player && manager->levelCharacters[i].Get() == manager->player.Get())
            place = static_cast<int32_t>(i) + 1;
    }
    return "Race " + std::to_string(number) + " (level " + finished.level + "): finishers " + finishers +
           "; " + (finished.isCompleted ? "won" : "lost") + ", " + game::RankingBoard::OrderText(place) +
           ", after " + std::to_string(frames) + " frames";
}

}  // namespace

int RunHeadless(const HeadlessRun& run) {
    engine::RuntimeOptions options;
    options.assetsDirectory = run.assetsDirectory;
    options.dataDirectory = run.dataDirectory;
    options.seed = run.seed;
    engine::Runtime runtime(options);
    RegisterAllComponents(runtime.Components());
    InstallSystems(runtime);
    auto& recorder = runtime.GetSystem<engine::PlatformServices>()->UseAnalytics<RaceRecorder>(
        std::make_unique<engine::FileAnalyticsSdk>(run.dataDirectory));
    if (!runtime.LoadScene(run.scene))
        return 1;

    RaceBot bot(runtime, run.player);
    int32_t decided = 0;
    int64_t raceStartFrame = 0;
    size_t seenEvents = 0;
    for (int64_t frame = 0; frame < run.frames && (run.races == 0 || decided < run.races); ++frame) {
        runtime.Frame();
        for (; seenEvents < recorder.Events().size(); ++seenEvents) {
            const engine::AnalyticsEvent& event = recorder.Events()[seenEvents];
            if (event.kind == engine::AnalyticsEventKind::LevelStarted) {
                raceStartFrame = engine::Time::FrameCount();
            } else {
                ++decided;
                engine::Log::Info(DescribeRace(decided, event, engine::Time::FrameCount() - raceStartFrame));
            }
        }
        if (run.races > 0)
            bot.AfterFrame(decided < run.races);
    }
    engine::Log::Info("Ran " + std::to_string(engine::Time::FrameCount()) + " frames (" +
                      std::to_string(engine::Time::PhysicsStepCount()) + " physics steps, " +
                      std::to_string(engine::Time::GameTime()) + " s of game time) of " + run.scene.string() +
                      " with seed " + std::to_string(run.seed) + "; " +
                      std::to_string(runtime.GetScene().LiveObjectCount()) + " objects in the scene");
    if (decided < run.races) {
        engine::Log::Error("Only " + std::to_string(decided) + " of " + std::to_string(run.races) +
                           " races were decided within " + std::to_string(run.frames) + " frames");
        return 2;
    }
    return 0;
}

}  // namespace app
