// Whole races through the shipped main scene, played through the UI's pointer events as the headless
// runner plays them: from the tap on TapToPlay to the win panel, and to the lose panel.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/engine_setup.h"
#include "app/race_bot.h"
#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/settings_store.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/racers/player.h"

namespace {

using engine::AnalyticsEventKind;

class MainScene {
public:
    // The component types are registered and the systems installed before Load can be called,
    // since the scene file names components that have to be known by then.
    explicit MainScene(uint64_t seed) : harness(seed) {
        app::RegisterAllComponents(harness.Components());
        app::InstallSystems(harness.GetRuntime(), {.writesAnalyticsFile = false});
    }
    bool Load() { return harness.LoadScene(harness.GetRuntime().AssetPath("scenes/main.json").value()); }
    const std::vector<engine::AnalyticsEvent>& Events() {
        auto& sdk = harness.GetRuntime().GetSystem<engine::PlatformServices>()->GetAnalytics();
        // The cast to a reference throws std::bad_cast if another kind of analytics SDK is
        // installed, so a wrong setup fails the test instead of reading as no events.
        return dynamic_cast<engine::RecordingAnalyticsSdk&>(sdk).Events();
    }
    bool IsShown(const std::string& path) { return harness.GetScene().Find(path)->ActiveInHierarchy(); }
    // Plays until the race is decided; the frames it took, or -1 after three minutes of game time.
    int PlayToTheEnd(app::BotKind style) {
        app::RaceBot bot(harness.GetRuntime(), style);
        // At 60 frames a second, 60 * 180 is 10800 frames, or 180 s of game time.
        for (int frame = 0; frame < 60 * 180; ++frame) {
            harness.Advance();
            // The first event is the level's start and the second its end. They are counted from
            // the scene's creation, so this works for one race per MainScene. The check comes
            // before the bot's turn, which leaves the result panel untouched for the test to look
            // at.
            if (Events().size() == 2)
                return frame;
            bot.AfterFrame(false);
        }
        return -1;
    }
    std::vector<std::string> Finishers() {
        std::vector<std::string> names;
        // The names keep the list's order, which the tests read as the order of finishing.
        for (const auto& racer : game::GameManager::Instance()->finishedCharacters)
            names.push_back(racer->CharacterName());
        return names;
    }

    engine::Harness harness;
};

TEST(HeadlessRace, TheMainSceneLoadsAndRunsWithoutAnErrorLine) {
    // The capture is made before the scene, so that errors logged while it is set up and loaded
    // count too.
    engine::LogCapture log;
    MainScene scene(1);
    ASSERT_TRUE(scene.Load());
    scene.harness.Advance(120);
    // Comparing with an empty list, rather than asking whether it is empty, prints the offending
    // lines when the test fails.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    EXPECT_TRUE(scene.IsShown("Canvas/TapToPlay"));
    EXPECT_TRUE(scene.Events().empty()) << "the race waits for the tap";
}

TEST(HeadlessRace, TheCarefulBotRunsFromTheTapToAWinOnTheFirstLevelInMostSeeds) {
    int wins = 0;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        MainScene scene(seed);
        ASSERT_TRUE(scene.Load());
        const int frames = scene.PlayToTheEnd(app::BotKind::Careful);
        ASSERT_GT(frames, 0);
        ASSERT_EQ(scene.Events().size(), 2u);
        EXPECT_EQ(scene.Events()[0].kind, AnalyticsEventKind::LevelStarted);
        EXPECT_EQ(scene.Events()[0].level, "1");
        EXPECT_EQ(scene.harness.GetScene().FindFirst<game::GameManager>()->player->HasTurnedToStone(), false);
        // A lost seed only goes uncounted; the checks below hold for wins alone. With six seeds
        // and five wins asked for, one loss is allowed.
        if (!scene.Events()[1].isCompleted)
            continue;
        ++wins;
        const auto finishers = scene.Finishers();
        ASSERT_LE(finishers.size(), 3u);
        // The player's own crossing decides a won race, so the player is the last name in the
        // list: with two computer racers ahead it holds three names and the place is 3rd.
        EXPECT_EQ(finishers.back(), "YOU");
        EXPECT_TRUE(scene.IsShown("Canvas/Win"));
        EXPECT_FALSE(scene.IsShown("Canvas/Gameplay"));
        const std::string place =
            scene.harness.GetScene().Find("Canvas/Win/WinRankText")->GetComponent<engine::Text>()->text;
        EXPECT_TRUE(place == "1st" || place == "2nd" || place == "3rd") << place;
    }
    EXPECT_GE(wins, 5) << "a player who stops whenever the watcher turns wins the first level";
}

TEST(HeadlessRace, TheIdleBotLosesWhenTheThirdComputerRacerCrosses) {
    MainScene scene(1);
    ASSERT_TRUE(scene.Load());
    // Even the idle bot has to get the race started: without the tap no event comes, and
    // PlayToTheEnd returns -1.
    ASSERT_GT(scene.PlayToTheEnd(app::BotKind::Idle), 0);
    EXPECT_FALSE(scene.Events()[1].isCompleted);
    const auto finishers = scene.Finishers();
    EXPECT_EQ(finishers.size(), 3u);
    for (const auto& name : finishers)
        EXPECT_NE(name, "YOU");
    EXPECT_TRUE(scene.IsShown("Canvas/Lose"));
    // Only three racers have finished, yet the place is 7th and not 4th: the racers still on the
    // track ahead of the player count as well.
    EXPECT_EQ(scene.harness.GetScene().Find("Canvas/Lose/LoseRankText")->GetComponent<engine::Text>()->text,
              "7th")
        << "a player that never runs is last of seven";
}

// Every level, from its own saved count: the idle bot loses when the third computer racer crosses.
class EveryLevel : public testing::TestWithParam<int> {};

TEST_P(EveryLevel, TheIdleBotLosesWhenTheThirdComputerRacerCrosses) {
    MainScene scene(4);
    // The saved number is one less than the level to play: for level 5 it is 4, and the start
    // event then names "5". It is set before Load so that it is there when the scene starts.
    scene.harness.GetRuntime().Settings().SetInt(game::LevelManager::PrefsLevelKey, GetParam() - 1);
    ASSERT_TRUE(scene.Load());
    ASSERT_GT(scene.PlayToTheEnd(app::BotKind::Idle), 0);
    EXPECT_EQ(scene.Events()[0].level, std::to_string(GetParam()));
    EXPECT_FALSE(scene.Events()[1].isCompleted);
    const auto finishers = scene.Finishers();
    ASSERT_EQ(finishers.size(), 3u);
    for (const auto& name : finishers)
        EXPECT_NE(name, "YOU");
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, testing::Values(1, 2, 3, 4, 5));

}  // namespace
