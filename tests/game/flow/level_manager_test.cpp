// The level sequence: which template is played, the level change routine step by step, replays and the
// move to the next level.

#include <set>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "game/racers/base_character.h"
#include "tests/game/flow/race_scene.h"

namespace race_test {
namespace {

using game::PanelType;

// One row of the play order table. `expectedTemplate` counts from 1 while `savedLevel` counts
// finished levels from 0, so {5, 3, 4} means that three finished levels out of five lead to the
// fourth template.
struct PlayOrderCase {
    int templates;
    int savedLevel;
    int expectedTemplate;
};

TEST(LevelSequence, PlaysTheTemplateAtTheSavedCountWhileTemplatesRemain) {
    // The rows cover the first, a middle and the last template, a list of one, and a negative
    // saved count, which has to behave like 0.
    for (const PlayOrderCase& c : {PlayOrderCase{5, 0, 1}, PlayOrderCase{5, 3, 4}, PlayOrderCase{5, 4, 5},
                                   PlayOrderCase{1, 0, 1}, PlayOrderCase{3, -2, 1}}) {
        SCOPED_TRACE("templates " + std::to_string(c.templates) + ", saved " + std::to_string(c.savedLevel));
        RaceWorld world;
        ASSERT_TRUE(world.Load({.levelCount = c.templates}, c.savedLevel));
        world.harness.Advance();
        EXPECT_EQ(world.PlayedTemplate(), c.expectedTemplate);
        // The list holds only the templates still to be played: 5 templates with 3 saved leave 2,
        // and with -2 saved the clamp to 0 leaves all 3.
        EXPECT_EQ(world.Levels().shuffledLevels.size(),
                  static_cast<size_t>(c.templates - std::max(0, c.savedLevel)));
    }
}

TEST(LevelSequence, OnceEveryTemplateIsDoneEachLoadDrawsOneAtRandomAndReplaysRepeatIt) {
    std::set<int> played;
    // Even seeds load with exactly as many finished levels as there are templates, odd seeds with
    // more, so both the boundary and the range past it must draw from the whole list.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        RaceWorld world(seed);
        ASSERT_TRUE(world.LoadAndSettle({.levelCount = 5}, seed % 2 == 0 ? 5 : 9));
        // The whole list, in some order.
        std::set<game::LevelObject*> order;
        for (const auto& level : world.Levels().shuffledLevels)
            order.insert(level.Get());
        EXPECT_EQ(order.size(), 5u);
        const int drawn = world.PlayedTemplate();
        played.insert(drawn);

        // 1.2 seconds cover the replay's fade-in and fade-out of half a second each and the few
        // frames of waiting around them.
        world.Levels().ReplayLevel();
        world.harness.AdvanceSeconds(1.2f);
        EXPECT_EQ(world.PlayedTemplate(), drawn) << "seed " << seed;
    }
    EXPECT_GT(played.size(), 2u);
}

TEST(LevelSequence, TheFirstChangeHidesThePanelsPlacesTheCloneAndResetsTheRaceInsideTheFirstFrame) {
    RaceWorld world;
    ASSERT_TRUE(world.Load());
    // The panel is switched on by hand so that the empty result of ShownPanels below shows the
    // change hiding it.
    world.Object("Canvas/Win").SetActive(true);
    world.Object("Player").GetTransform().SetEulerAngles({0.0f, 40.0f, 0.0f});
    world.harness.Advance();

    EXPECT_EQ(world.ShownPanels(), "");
    game::LevelObject* level = world.Current();
    ASSERT_NE(level, nullptr);
    EXPECT_NE(&level->GetGameObject(), &world.Object("Level1")) << "the template itself is never played";
    EXPECT_TRUE(level->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(world.Object("Level1").ActiveSelf()) << "the template stays as authored";
    // Authored at (50, 0, 50) turned 90 degrees; the clone stands at the origin unturned.
    EXPECT_EQ(level->GetTransform().Position(), glm::vec3(0.0f));
    // The dot product of two unit quaternions is 1 when they hold the same rotation; left at the
    // authored 90 degrees it would be the cosine of 45 degrees, about 0.71.
    EXPECT_NEAR(glm::dot(level->GetTransform().Rotation(), glm::identity<glm::quat>()), 1.0f, 1e-6f);
    // The race reset ran: player first at the spawn point, level text written.
    ASSERT_EQ(world.Game().levelCharacters.size(), 4u);
    EXPECT_EQ(world.Game().levelCharacters[0].Get(), &world.ThePlayer());
    EXPECT_EQ(world.ThePlayer().GetTransform().Position(), glm::vec3(1.0f, 0.0f, 1.0f));
    EXPECT_EQ(world.TextOf("Canvas/LevelText"), "Level 1");
    EXPECT_TRUE(world.IsActive("Canvas/Fade"));
}

TEST(LevelSequence, TheFirstChangeFadesOutOverHalfASecondWithoutAFadeInThenShowsTapToPlayAlone) {
    RaceWorld world;
    // A start below opaque shows that the fade runs from the image's own alpha: a fixed start at 1
    // would give 0.5 at half way instead of 0.4.
    ASSERT_TRUE(world.Load({.fadeAlpha = 0.8f}));
    // Six of thirty frames are 0.2 of the time, and (1 - cos(0.2 pi)) / 2 is 0.0955; 0.8 times the
    // remainder leaves an alpha of about 0.724.
    world.harness.Advance(6);  // 0.1 s of the fade: in-out sine has covered 9.5 % of the way
    EXPECT_NEAR(world.FadeAlpha(), 0.8f * (1.0f - 0.0955f), 0.002f);
    world.harness.Advance(9);  // 0.25 s: half way
    EXPECT_NEAR(world.FadeAlpha(), 0.4f, 0.002f);

    // Fifteen frames are already spent above, so a fade of half a second ends at 30. The limit of
    // 100 ends the loop if the alpha never reaches 0.
    int frames = 15;
    while (world.FadeAlpha() > 0.0f && frames < 100) {
        world.harness.Advance();
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_TRUE(world.IsActive("Canvas/Fade")) << "a transparent fade image stays until it is hidden";
    EXPECT_EQ(world.ShownPanels(), "");

    // The routine resumes the frame after the fade, waits a frame, hides the image, waits, shows TapToPlay.
    int hiddenAt = 0;
    int shownAt = 0;
    // Frames are counted from 1, which leaves 0 in both variables to mean "not seen yet"; each
    // keeps the first frame that fits.
    for (int frame = 1; frame <= 6; ++frame) {
        world.harness.Advance();
        if (hiddenAt == 0 && !world.IsActive("Canvas/Fade"))
            hiddenAt = frame;
        if (shownAt == 0 && world.ShownPanels() == "TapToPlay")
            shownAt = frame;
    }
    EXPECT_EQ(hiddenAt, 2);
    EXPECT_EQ(shownAt, 3);
    EXPECT_EQ(world.ShownPanels(), "TapToPlay");
}

TEST(LevelSequence, ReplayAfterALostRaceFadesInDestroysTheCloneAndPlacesAFreshOne) {
    RaceWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    world.Game().OnLevelStart();
    std::vector<std::string> oldNames;
    // Handles turn false once their object is destroyed, so they can be tested after the replay,
    // where plain pointers would dangle.
    std::vector<engine::Handle<game::AI>> oldRacers;
    for (size_t i = 0; i < 3; ++i) {
        oldNames.push_back(world.Ai(i).CharacterName());
        oldRacers.emplace_back(&world.Ai(i));
    }
    for (size_t i = 0; i < 3; ++i)
        world.Cross(world.Ai(i));
    ASSERT_EQ(world.ShownPanels(), "Lose");
    engine::Handle<game::LevelObject> lost = world.Current();

    world.Levels().ReplayLevel();
    world.harness.Advance(15);
    EXPECT_TRUE(world.IsActive("Canvas/Fade"));
    EXPECT_NEAR(world.FadeAlpha(), 0.5f, 0.002f) << "from transparent towards opaque";
    EXPECT_TRUE(lost) << "covered first, destroyed after";
    // This makes 31 frames, one past the fade-in: the old clone has to be gone and the new one in
    // place while the screen is still covered.
    world.harness.Advance(16);
    EXPECT_FALSE(lost);
    EXPECT_EQ(world.LiveLevelCount(), 1);
    EXPECT_EQ(world.ShownPanels(), "");
    EXPECT_GT(world.FadeAlpha(), 0.99f) << "the fade out has just begun";

    world.harness.AdvanceSeconds(0.7f);
    EXPECT_EQ(world.ShownPanels(), "TapToPlay");
    EXPECT_FALSE(world.IsActive("Canvas/Fade"));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(oldRacers[i]);
        game::AI& fresh = world.Ai(i);
        EXPECT_EQ(fresh.GetTransform().Position(), glm::vec3(2.0f * static_cast<float>(i + 1), 0.0f, 0.0f));
        EXPECT_FALSE(fresh.didFinish);
        EXPECT_NE(fresh.CharacterName(), oldNames[i]) << "names are never given twice in one scene";
    }
    EXPECT_TRUE(world.Game().finishedCharacters.empty());
    EXPECT_EQ(world.ThePlayer().GetTransform().Position(), glm::vec3(1.0f, 0.0f, 1.0f));
}

struct DuringChangeCase {
    const char* name;
    // A replay's change runs (else the first change after the load).
    bool isDuringReplay;
    // Frames into the change when the second call arrives.
    int framesIn;
    bool isNext;
};

TEST(LevelSequence, ANextOrReplayAskedForWhileALevelChangeRunsIsIgnored) {
    for (const DuringChangeCase& c : {
             // The frame counts pick the phase. A replay fades in during frames 1 to 30 and out
             // after that, so 10 and 40 fall into one each. The first change has only the
             // fade-out: it is transparent at frame 30, hides the image at 32 and shows TapToPlay
             // at 33, so 32 is just before its end.
             DuringChangeCase{"Retry during a replay's fade-in", true, 10, false},
             DuringChangeCase{"Retry during a replay's fade-out", true, 40, false},
             DuringChangeCase{"Retry during the first change", false, 5, false},
             DuringChangeCase{"Next during a replay's fade-in", true, 10, true},
             DuringChangeCase{"Next during the first change", false, 5, true},
             DuringChangeCase{"Next in the change's last frames", false, 32, true},
         }) {
        SCOPED_TRACE(c.name);
        RaceWorld world;
        if (c.isDuringReplay) {
            ASSERT_TRUE(world.LoadAndSettle());
            world.Levels().ReplayLevel();
        } else {
            ASSERT_TRUE(world.Load());
        }
        world.harness.Advance(c.framesIn);
        ASSERT_TRUE(world.Levels().IsRoutineRunning("LevelChangeRoutine"));
        // A scene reload would destroy this manager. Reloads happen at the end of a frame, hence
        // the single frame before the handle is tested.
        engine::Handle<game::GameManager> manager = &world.Game();
        if (c.isNext)
            world.Levels().NextLevel();
        else
            world.Levels().ReplayLevel();
        world.harness.Advance(1);
        EXPECT_TRUE(manager) << "no reload";
        EXPECT_EQ(world.Settings().GetInt("Level", 0), 0);
        world.harness.AdvanceSeconds(1.2f);
        ASSERT_FALSE(world.Levels().IsRoutineRunning("LevelChangeRoutine"));
        engine::Handle<game::LevelObject> placed = world.Current();
        ASSERT_TRUE(placed);
        // Longer than a whole replay change, so a call that had been queued rather than dropped
        // would have replaced the level by now.
        world.harness.AdvanceSeconds(1.5f);
        EXPECT_EQ(world.Current(), placed.Get()) << "a second change would have replaced the fresh level";
        EXPECT_EQ(world.LiveLevelCount(), 1);
        EXPECT_EQ(world.ShownPanels(), "TapToPlay");
    }
}

TEST(LevelSequence, NextLevelRaisesTheSavedCountByOneAndReloadsTheScene) {
    RaceWorld world;
    ASSERT_TRUE(world.LoadAndSettle({.levelCount = 3}, 1));
    EXPECT_EQ(world.PlayedTemplate(), 2);
    engine::Handle<game::GameManager> before = &world.Game();

    world.Levels().NextLevel();
    EXPECT_EQ(world.Settings().GetInt("Level"), 2);
    world.harness.Advance();  // the reload happens at the end of the frame
    EXPECT_FALSE(before);
    world.harness.Advance();
    EXPECT_EQ(world.PlayedTemplate(), 3);
    EXPECT_EQ(world.TextOf("Canvas/LevelText"), "Level 3");
    EXPECT_EQ(world.IsActive("Canvas/Fade"), true) << "the new scene starts covered";

    // The running change has to end first, because a NextLevel call during it is ignored.
    world.harness.AdvanceSeconds(0.7f);
    world.Levels().NextLevel();
    world.harness.Advance(2);
    EXPECT_EQ(world.Settings().GetInt("Level"), 3);
    EXPECT_EQ(world.TextOf("Canvas/LevelText"), "Level 4");
    EXPECT_EQ(world.Levels().shuffledLevels.size(), 3u)
        << "past the last template the whole list is shuffled";
}

TEST(LevelSequence, NextLevelAtTheLargestCountKeepsIt) {
    RaceWorld world;
    // The label shows one more than the saved count, here 2147483648, which no 32-bit signed
    // integer can hold; the sum has to be made in a wider type.
    ASSERT_TRUE(world.LoadAndSettle({}, std::numeric_limits<int32_t>::max()));
    EXPECT_EQ(world.TextOf("Canvas/LevelText"), "Level 2147483648");
    world.Levels().NextLevel();
    EXPECT_EQ(world.Settings().GetInt("Level"), std::numeric_limits<int32_t>::max());
}

TEST(LevelSequence, AnEmptyTemplateListGivesOneErrorLineAndNoLevel) {
    RaceWorld world;
    engine::LogCapture log;
    ASSERT_TRUE(world.Load({.levelCount = 0}));
    // Many frames pass, so the comparison with a list of one line also shows that the error is not
    // repeated every frame.
    world.harness.AdvanceSeconds(1.0f);
    EXPECT_EQ(world.Current(), nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"LevelManager on Managers: no level template to play "
                                                     "(levels is empty or its first entry is missing)"});
    EXPECT_EQ(world.ShownPanels(), "");
}

}  // namespace
}  // namespace race_test
