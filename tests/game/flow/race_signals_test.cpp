// What the race, the level sequence and the watcher tell the screen above them: each signal at its
// moment and in order, with the screen's own listener already done when a later listener hears it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/flow/race_scene.h"

namespace race_test {
namespace {

// The listeners join after the load, when the screen's own have already been added, so ShownPanels
// inside them shows what the screen has done with the same signal.
TEST(RaceSignals, TheRaceTellsItsStartRankingAndOutcomeAfterTheScreenHasFollowed) {
    RaceWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    game::GameManager& race = world.Game();
    std::vector<std::string> heard;
    race.OnLevelStartedEvent.Add(
        [&](game::GameManager&) { heard.push_back("started " + world.ShownPanels()); });
    race.OnRankingChangedEvent.Add([&](game::GameManager& changed) {
        // Four characters are the three computer racers and the player.
        heard.push_back("ranking " + std::to_string(changed.levelCharacters.size()));
    });
    race.OnLevelWonEvent.Add([&](game::GameManager& won, int32_t place) {
        int32_t playerIndex = -1;
        // The place counts from 0, like the index into the ranking; the index stays -1 if the
        // player is missing from it.
        for (size_t i = 0; i < won.levelCharacters.size(); ++i) {
            if (won.levelCharacters[i].Get() == won.player.Get())
                playerIndex = static_cast<int32_t>(i);
        }
        EXPECT_EQ(place, playerIndex) << "the player's place in the last ranking";
        heard.push_back("won " + world.ShownPanels());
    });
    race.OnLevelLostEvent.Add([&](game::GameManager&, int32_t) { heard.push_back("lost"); });

    race.OnLevelStart();
    EXPECT_EQ(heard, (std::vector<std::string>{"started Gameplay Tutorial", "ranking 4"}))
        << "the first refresh runs inside the start";
    world.Cross(world.ThePlayer());
    ASSERT_FALSE(heard.empty());
    // Only the last entry is checked, because further rankings may be heard between the start and
    // the win.
    EXPECT_EQ(heard.back(), "won Win");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "lost"), 0);

    // A new copy of the level: the reset is heard after the screen shows its number.
    std::vector<std::string> resets;
    race.OnLevelResetEvent.Add(
        [&](game::GameManager&) { resets.push_back(world.TextOf("Canvas/LevelText")); });
    world.Levels().ReplayLevel();
    // Long enough for the fade out, the new copy of the level and the fade in.
    world.harness.AdvanceSeconds(1.2f);
    EXPECT_EQ(resets, (std::vector<std::string>{"Level 1"}));
}

TEST(RaceSignals, ALevelChangeClearsRevealsAndGetsReadyAroundTheScreensFades) {
    RaceWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    std::vector<std::string> heard;
    game::LevelManager& levels = world.Levels();
    levels.OnLevelClearedEvent.Add([&](game::LevelManager&) {
        // The cast cuts the fraction off, so "alpha 1" needs a fully opaque screen, 0.99 already
        // reading as 0. For the reveal, the missing "fade showing" tells that the image has also
        // been switched off.
        heard.push_back("cleared alpha " + std::to_string(static_cast<int>(world.FadeAlpha())) + " panels '" +
                        world.ShownPanels() + "'");
    });
    levels.OnRevealedEvent.Add([&](game::LevelManager&) {
        heard.push_back("revealed alpha " + std::to_string(static_cast<int>(world.FadeAlpha())) +
                        (world.IsActive("Canvas/Fade") ? " fade showing" : ""));
    });
    levels.OnReadyEvent.Add([&](game::LevelManager&) { heard.push_back("ready " + world.ShownPanels()); });

    levels.ReplayLevel();
    EXPECT_TRUE(heard.empty()) << "the screen fades to opaque first";
    world.harness.AdvanceSeconds(1.2f);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"cleared alpha 1 panels ''", "revealed alpha 0", "ready TapToPlay"}));
}

// The order of the four signals also fixes when detection is on: it is off at the turn and when
// the look starts, still on when the turn back starts, and off again once the watcher is turned
// back, with the warning hidden.
TEST(RaceSignals, EveryLookIsTurnLookTurnBackAndTurnedBackWithTheStopHintCheckedFirst) {
    RaceWorld world;
    ASSERT_TRUE(world.LoadAndSettle({.watcherWait = 0.5f}));
    world.Game().OnLevelStart();
    game::Looker& watcher = *world.Current()->looker;
    std::vector<std::string> heard;
    const auto detecting = [&] { return std::string(watcher.IsDetecting() ? " detecting" : ""); };
    watcher.OnTurnStartedEvent.Add([&](game::Looker&) {
        // Reads the setting at the moment of the turn; "unset" would mean that nothing had stored
        // it by then.
        heard.push_back("turn hint " +
                        world.Settings().GetString(game::UIManager::PrefsTutorialKey, "unset") + detecting());
    });
    watcher.OnLookStartedEvent.Add([&](game::Looker&) { heard.push_back("look" + detecting()); });
    watcher.OnTurnBackStartedEvent.Add([&](game::Looker&) { heard.push_back("back" + detecting()); });
    watcher.OnTurnedBackEvent.Add([&](game::Looker& turned) {
        heard.push_back("turned" + detecting() + (turned.warningText->ActiveSelf() ? " warning" : ""));
    });

    // Two whole looks at least: a wait of 0.5 s, a turn of 0.1 s and a few poses each.
    world.harness.AdvanceSeconds(8.0f);
    // Two looks of four signals each. This must stop the test when it fails, as the ranges below
    // would run past the end of a shorter list.
    ASSERT_GE(heard.size(), 8u);
    const std::vector<std::string> look = {"turn hint true", "look", "back detecting", "turned"};
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 4), look);
    EXPECT_EQ(std::vector<std::string>(heard.begin() + 4, heard.begin() + 8), look);
}

}  // namespace
}  // namespace race_test
