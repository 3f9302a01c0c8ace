#include "app/headless_runner.h"

#include <charconv>
#include <chrono>
#include <memory>
#include <string>

#include "app/engine_setup.h"
#include "app/race_recorder.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"
#include "engine/platform/file_analytics_sdk.h"
#include "engine/platform/platform_services.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/racers/player.h"

namespace app {

namespace {

// Follows the race now on screen: when it began and ended, and how often the player turned to stone.
class RaceWatch {
public:
    RaceWatch(engine::Runtime& runtime, const HeadlessRun& run) : runtime(runtime), run(run) {}

    // After a frame: the analytics events of the frame and the player's look. A decided race is returned.
    std::optional<RaceResult> AfterFrame(const std::vector<engine::AnalyticsEvent>& events) {
        if (isRestarting) {
            // The frame before the reload still ran the abandoned race; nothing of it counts.
            seenEvents = events.size();
            isRestarting = false;
            return std::nullopt;
        }
        CountStone();
        std::optional<RaceResult> decided;
        for (; seenEvents < events.size(); ++seenEvents) {
            const engine::AnalyticsEvent& event = events[seenEvents];
            if (event.kind == engine::AnalyticsEventKind::LevelStarted) {
                hasStarted = true;
                startedAt = engine::Time::GameTime();
                turnedToStone = 0;
                continue;
            }
            decided = Result(event.isCompleted, ParseLevel(event.level));
        }
        if (!decided && engine::Time::GameTime() - waitingSince >= run.raceTimeLimit) {
            decided = Result(false, ParseLevel(game::GameManager::LevelIdentifier()));
            decided->isUndecided = true;
            decided->didNotStart = !hasStarted;
            // The game is started afresh, as a player would close and reopen it, at the end of the next
            // frame.
            runtime.RequestSceneReload();
            isRestarting = true;
        }
        if (decided) {
            hasStarted = false;
            waitingSince = engine::Time::GameTime();
        }
        return decided;
    }

private:
    game::Player* ThePlayer() const {
        const auto* manager = runtime.GetScene().FindFirst<game::GameManager>();
        return manager != nullptr ? manager->player.Get() : nullptr;
    }

    void CountStone() {
        const game::Player* player = ThePlayer();
        const bool isStone = player != nullptr && player->HasTurnedToStone();
        if (hasStarted && isStone && !wasStone)
            ++turnedToStone;
        wasStone = isStone;
    }

    // The player's place in the last ranking refresh, 1-based; 0 without a player.
    int32_t Place() const {
        const auto* manager = runtime.GetScene().FindFirst<game::GameManager>();
        if (manager == nullptr || !manager->player)
            return 0;
        for (size_t i = 0; i < manager->levelCharacters.size(); ++i) {
            if (manager->levelCharacters[i].Get() == manager->player.Get())
                return static_cast<int32_t>(i) + 1;
        }
        return 0;
    }

    static int64_t ParseLevel(const std::string& text) {
        int64_t level = 0;
        std::from_chars(text.data(), text.data() + text.size(), level);
        return level;
    }
    RaceResult Result(bool isWon, int64_t level) const {
        RaceResult result;
        result.level = level;
        result.bot = run.bot;
        result.isWon = isWon;
        result.place = Place();
        result.raceSeconds = hasStarted ? engine::Time::GameTime() - startedAt : 0.0;
        result.turnedToStone = turnedToStone;
        return result;
    }

    engine::Runtime& runtime;
    const HeadlessRun& run;
    size_t seenEvents = 0;
    bool hasStarted = false;
    double startedAt = 0.0;
    // The time limit counts from the end of the previous race (or the start of the run).
    double waitingSince = 0.0;
    int32_t turnedToStone = 0;
    bool wasStone = false;
    bool isRestarting = false;
};

}  // namespace

std::optional<RunSummary> RunHeadless(const HeadlessRun& run,
                                      const std::function<void(const RaceResult&)>& onRace) {
    const auto wallStart = std::chrono::steady_clock::now();
    engine::RuntimeOptions options;
    options.assetsDirectory = run.assetsDirectory;
    options.dataDirectory = run.dataDirectory;
    options.seed = run.seed;
    engine::Runtime runtime(options);
    // A game without its layers and tags would misroute every ray; the error line is already written.
    if (runtime.Project().HasLoadFailed())
        return std::nullopt;
    RegisterAllComponents(runtime.Components());
    InstallSystems(runtime, {.writesAnalyticsFile = false});
    std::unique_ptr<engine::AnalyticsSdk> file;
    if (run.writesAnalyticsFile)
        file = std::make_unique<engine::FileAnalyticsSdk>(run.dataDirectory);
    auto& recorder =
        runtime.GetSystem<engine::PlatformServices>()->UseAnalytics<RaceRecorder>(std::move(file));
    if (run.startLevel)
        runtime.Settings().SetInt(game::LevelManager::PrefsLevelKey, *run.startLevel);
    if (!runtime.LoadScene(run.scene))
        return std::nullopt;

    RaceBot bot(runtime, run.bot, run.reactionSeconds);
    RaceWatch watch(runtime, run);
    RunSummary summary;
    while (summary.races < run.races) {
        runtime.Frame();
        if (std::optional<RaceResult> result = watch.AfterFrame(recorder.Events())) {
            result->number = ++summary.races;
            summary.wins += result->isWon ? 1 : 0;
            onRace(*result);
        }
        if (summary.races < run.races)
            bot.AfterFrame(true);
    }
    summary.simulatedSeconds = engine::Time::GameTime();
    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return summary;
}

}  // namespace app
