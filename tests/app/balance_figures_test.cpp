// The runner's and the balance report's figures against the races themselves: each race is played again
// here, frame by frame, with the bot, seed and level the report says it used, and watched independently
// of the report (the level it announced, how often the player went into stone, counted once per stone
// pose however many frames it lasts). The report's figures must be exactly those of these races.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/balance_report.h"
#include "app/engine_setup.h"
#include "app/headless_runner.h"
#include "app/race_bot.h"
#include "engine/core/scene.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/platform/platform_services.h"
#include "engine/testing/harness.h"
#include "game/flow/game_manager.h"
#include "game/racers/player.h"
#include "tests/app/temp_folder.h"

namespace {

using engine::AnalyticsEventKind;

// One race as it happened on screen.
struct WatchedRace {
    std::string level;  // as announced to analytics at the start
    bool isWon = false;
    int32_t place = 0;
    double raceSeconds = 0.0;
    int32_t stonePoses = 0;
    int32_t framesInStone = 0;
};

// Plays the race the runner plays for this seed, saved level count and bot: the same runtime, scene and
// bot, frame for frame.
WatchedRace PlayWatched(uint64_t seed, int32_t savedLevel, app::BotKind kind) {
    engine::Harness harness(seed);
    app::RegisterAllComponents(harness.Components());
    app::InstallSystems(harness.GetRuntime(), {.writesAnalyticsFile = false});
    harness.GetRuntime().Settings().SetInt("Level", savedLevel);
    EXPECT_TRUE(harness.LoadScene(STONESPRINT_ASSETS_DIR "/scenes/main.json"));
    auto& sdk = dynamic_cast<engine::RecordingAnalyticsSdk&>(
        harness.GetRuntime().GetSystem<engine::PlatformServices>()->GetAnalytics());
    app::RaceBot bot(harness.GetRuntime(), kind, 0.25);

    WatchedRace race;
    bool hasStarted = false;
    bool wasStone = false;
    double startedAt = 0.0;
    for (int frame = 0; frame < 60 * 300; ++frame) {
        harness.Advance();
        const auto& events = sdk.Events();
        if (!hasStarted && !events.empty()) {
            EXPECT_EQ(events[0].kind, AnalyticsEventKind::LevelStarted);
            hasStarted = true;
            startedAt = engine::Time::GameTime();
            race.level = events[0].level;
        }
        const auto* manager = harness.GetScene().FindFirst<game::GameManager>();
        const bool isStone = manager->player->HasTurnedToStone();
        if (hasStarted && isStone) {
            ++race.framesInStone;
            race.stonePoses += wasStone ? 0 : 1;
        }
        wasStone = isStone;
        if (events.size() == 2) {
            race.isWon = events[1].isCompleted;
            race.raceSeconds = engine::Time::GameTime() - startedAt;
            for (size_t i = 0; i < manager->levelCharacters.size(); ++i) {
                if (manager->levelCharacters[i].Get() == manager->player.Get())
                    race.place = static_cast<int32_t>(i) + 1;
            }
            return race;
        }
        bot.AfterFrame(true);
    }
    ADD_FAILURE() << "the race was not decided in five minutes";
    return race;
}

app::RaceResult PlayByTheRunner(uint64_t seed, int32_t savedLevel, app::BotKind kind) {
    app_test::TempFolder data;
    app::HeadlessRun run;
    run.scene = STONESPRINT_ASSETS_DIR "/scenes/main.json";
    run.assetsDirectory = STONESPRINT_ASSETS_DIR;
    run.dataDirectory = data.Path();
    run.seed = seed;
    run.startLevel = savedLevel;
    run.bot = kind;
    run.writesAnalyticsFile = false;
    std::vector<app::RaceResult> races;
    EXPECT_TRUE(app::RunHeadless(run, [&](const app::RaceResult& race) { races.push_back(race); }));
    EXPECT_EQ(races.size(), 1u);
    return races.empty() ? app::RaceResult{} : races.front();
}

struct RaceCase {
    const char* name;
    uint64_t seed;
    int32_t savedLevel;
    app::BotKind bot;
};

void PrintTo(const RaceCase& raceCase, std::ostream* out) {
    *out << raceCase.name;
}

class RunnerFiguresTest : public ::testing::TestWithParam<RaceCase> {};

TEST_P(RunnerFiguresTest, TheRunnersLineIsTheRaceAsItHappened) {
    const RaceCase& c = GetParam();
    const WatchedRace watched = PlayWatched(c.seed, c.savedLevel, c.bot);
    const app::RaceResult reported = PlayByTheRunner(c.seed, c.savedLevel, c.bot);
    EXPECT_EQ(std::to_string(reported.level), watched.level);
    EXPECT_EQ(reported.level, c.savedLevel + 1);
    EXPECT_EQ(reported.isWon, watched.isWon);
    EXPECT_EQ(reported.place, watched.place);
    EXPECT_DOUBLE_EQ(reported.raceSeconds, watched.raceSeconds);
    EXPECT_EQ(reported.turnedToStone, watched.stonePoses) << "once per stone pose";
    if (c.bot == app::BotKind::Reckless) {
        // Only a race with stone poses of many frames tells a count of poses from a count of frames.
        ASSERT_GE(watched.stonePoses, 1) << "a reckless player is caught";
        EXPECT_GT(watched.framesInStone, 10 * watched.stonePoses);
    }
}

INSTANTIATE_TEST_SUITE_P(Races, RunnerFiguresTest,
                         ::testing::Values(RaceCase{"RecklessOnTheFirstLevel", 3, 0, app::BotKind::Reckless},
                                           RaceCase{"RecklessOnTheFourthLevel", 5, 3, app::BotKind::Reckless},
                                           RaceCase{"CarefulOnTheSecondLevel", 4, 1, app::BotKind::Careful}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each row of the report is the mean of its own races: race i of the row on the row's level, with the
// row's bot and seed + i. Played on several threads, so no race may borrow another's seed or level.
TEST(BalanceFigures, EachRowIsTheMeanOfItsOwnRaces) {
    app_test::TempFolder data;
    app::BalanceRun run;
    run.scene = STONESPRINT_ASSETS_DIR "/scenes/main.json";
    run.assetsDirectory = STONESPRINT_ASSETS_DIR;
    run.dataDirectory = data.Path();
    run.races = 2;
    run.seed = 21;
    run.jobs = 4;
    const std::optional<std::vector<app::BalanceRow>> rows = app::RunBalance(run);
    ASSERT_TRUE(rows);

    int checked = 0;
    for (const app::BalanceRow& row : *rows) {
        // Two rows are played again here: one with stone poses, one where the watcher's timing decides.
        const bool isChecked = (row.level == 2 && row.bot == app::BotKind::Reckless) ||
                               (row.level == 5 && row.bot == app::BotKind::Careful);
        if (!isChecked)
            continue;
        ++checked;
        SCOPED_TRACE("level " + std::to_string(row.level) + " " + std::string(app::BotName(row.bot)));
        std::vector<WatchedRace> races;
        for (int32_t i = 0; i < run.races; ++i) {
            races.push_back(PlayWatched(run.seed + static_cast<uint64_t>(i), row.level - 1, row.bot));
            EXPECT_EQ(races.back().level, std::to_string(row.level)) << "the row's level was played";
        }
        // The two seeds give two different races, so a race played with the other's seed would show.
        EXPECT_NE(races[0].raceSeconds, races[1].raceSeconds);
        double wins = 0.0, places = 0.0, seconds = 0.0, stone = 0.0;
        for (const WatchedRace& race : races) {
            wins += race.isWon ? 1.0 : 0.0;
            places += race.place;
            seconds += race.raceSeconds;
            stone += race.stonePoses;
        }
        EXPECT_EQ(row.races, run.races);
        EXPECT_DOUBLE_EQ(row.winRate, wins / run.races);
        EXPECT_DOUBLE_EQ(row.meanPlace, places / run.races);
        EXPECT_DOUBLE_EQ(row.meanRaceSeconds, seconds / run.races);
        EXPECT_DOUBLE_EQ(row.meanTurnedToStone, stone / run.races);
        if (row.bot == app::BotKind::Reckless) {
            EXPECT_GT(stone, 0.0) << "this row's races have stone poses to count";
        }
    }
    EXPECT_EQ(checked, 2);
}

}  // namespace
