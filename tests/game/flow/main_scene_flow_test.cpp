// The whole flow on the shipped scene and level files, played through the UI's pointer events: the start
// screen, the tap, running with the joystick, winning and losing, NEXT and RETRY, and the ranking board.

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "app/screen_view.h"
#include "engine/animation/animator.h"
#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/platform/platform_services.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/testing/ui_test_input.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_object.h"
#include "game/presentation/camera_manager.h"
#include "game/presentation/ui_manager.h"
#include "game/racers/ai.h"
#include "game/racers/grass.h"
#include "game/racers/player.h"
#include "game/racers/pushable.h"
#include "game/watcher/looker.h"

namespace {

using engine::AnalyticsEventKind;

// Runs the shipped main scene in a test harness and plays it from outside: `screen` finds what is
// visible, `pointer` taps and drags it, and the accessors read the game state behind it. The
// accessors dereference the managers and the current level directly, so they need a loaded scene,
// and those that go through Level() also need the first frame to have placed the level.
class MainSceneWorld {
    // Returns a value only so that it can initialise `isWired`, which makes the registration run
    // at that member's place in the construction order.
    static bool Wire(engine::Harness& harness) {
        app::RegisterAllComponents(harness.Components());
        app::InstallSystems(harness.GetRuntime(), {.writesAnalyticsFile = false});
        return true;
    }

public:
    MainSceneWorld() = default;

    bool Load() { return harness.LoadScene(harness.GetRuntime().AssetPath("scenes/main.json").value()); }
    // Loads and runs the first level change to its end.
    bool LoadAndSettle() {
        if (!Load())
            return false;
        // Tests look for TapToPlay right after this call, so the wait has to outlast the fade and
        // the frames that follow it.
        harness.AdvanceSeconds(0.7f);
        return true;
    }

    // Taps the centre of a label that reads `wording`; false when none is shown.
    bool TapLabel(const std::string& wording) {
        // The label is looked up on the screen at the moment of the tap, so a wording on a hidden
        // panel gives false instead of a tap on something the user could not see.
        auto label = screen.FindLabel(wording);
        if (!label)
            return false;
        pointer.Tap(label->Center());
        return true;
    }
    // EXPECT_TRUE records the failure but does not stop the test, so a missing joystick gives the
    // zero point instead of dereferencing an empty result.
    glm::vec2 JoystickCentre() {
        auto stick = screen.FindJoystick();
        EXPECT_TRUE(stick);
        return stick ? stick->Center() : glm::vec2(0.0f);
    }

    game::GameManager& Game() { return *game::GameManager::Instance(); }
    // Fetched anew on each call because a retry destroys the current level and places another; a
    // reference kept across RETRY or NEXT would dangle.
    game::LevelObject& Level() { return *game::LevelManager::Instance()->currentLevel; }
    game::Player& ThePlayer() { return *Game().player; }
    game::AI& Ai(size_t index) { return *Level().aiPlayers.at(index); }
    size_t AiCount() { return Level().aiPlayers.size(); }

    const std::vector<engine::AnalyticsEvent>& Events() {
        auto& sdk = harness.GetRuntime().GetSystem<engine::PlatformServices>()->GetAnalytics();
        // The cast is to a reference, so a different analytics implementation throws std::bad_cast
        // here instead of giving an empty list.
        return dynamic_cast<engine::RecordingAnalyticsSdk&>(sdk).Events();
    }
    engine::GameObject& Object(const std::string& path) {
        engine::GameObject* object = harness.GetScene().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    std::string TextOf(const std::string& path) { return Object(path).GetComponent<engine::Text>()->text; }
    // The panels that are showing, in the canvas's order.
    std::string ShownPanels() {
        std::string shown;
        for (const char* name : {"Gameplay", "Tutorial", "TapToPlay", "BreakStone", "Win", "Lose"}) {
            // Each panel's own switch is read, and the names are joined by single spaces in the
            // order of the list above. Tests therefore compare with exact strings such as
            // "Gameplay Tutorial", and an unexpected extra panel fails them too.
            if (Object(std::string("Canvas/") + name).ActiveSelf())
                shown += (shown.empty() ? "" : " ") + std::string(name);
        }
        return shown;
    }
    static std::string AnimationOf(const game::BaseCharacter& racer) {
        return racer.GetGameObject().GetComponent<engine::Animator>()->CurrentStateInfo().name;
    }
    static bool HasCrown(const game::BaseCharacter& racer) {
        return racer.GetTransform().Find("Crown")->GetGameObject().ActiveSelf();
    }
    // A teleport into the finish trigger at `x`, then the frames physics needs to report the contact.
    void Cross(game::BaseCharacter& racer, float x) {
        // Only the depth of the finish line matters for crossing it; `x` lets the caller put
        // several racers side by side on the line.
        const glm::vec3 at{x, 0.0f, Level().finishLine->Position().z};
        auto* body = racer.GetGameObject().GetComponent<engine::RigidBody>();
        body->SetPosition(at);
        // The move target is set to the same point as the position, so that the body is not asked
        // to go anywhere else in the next step.
        body->MovePosition(at);
        harness.Advance(2);
    }

    // Members are built in the order they are declared. The harness has to stay first, since the
    // wiring, the pointer driver and the screen view below are all made from it.
    engine::Harness harness{3};
    // The game's systems go in before the pointer driver, which would otherwise add a UI event system of
    // its own first.
    bool isWired = Wire(harness);
    engine::UiTestInput pointer{harness};
    app::ScreenView screen{harness.GetRuntime()};
};

TEST(MainSceneFlow, AfterLoadingTheFadeUncoversTheLevelAndTapToPlayShowsAlone) {
    // Created before the world, so that error lines written during loading and the first level
    // change are captured as well.
    engine::LogCapture log;
    MainSceneWorld world;
    ASSERT_TRUE(world.Load());
    world.harness.Advance();
    EXPECT_EQ(world.ShownPanels(), "") << "covered while the level is placed";
    EXPECT_TRUE(world.Object("Canvas/Fade").ActiveSelf());
    EXPECT_GT(world.Object("Canvas/Fade").GetComponent<engine::Image>()->color.w, 0.99f)
        << "fading out from opaque";
    // Six computer racers and the player make the field of seven that the ranking and the "7th"
    // place in the tests below rely on.
    EXPECT_EQ(world.AiCount(), 6u);
    world.harness.AdvanceSeconds(0.7f);
    EXPECT_EQ(world.ShownPanels(), "TapToPlay");
    EXPECT_FALSE(world.Object("Canvas/Fade").ActiveSelf());
    EXPECT_TRUE(world.screen.FindLabel("TAP TO PLAY"));
    EXPECT_TRUE(world.Events().empty()) << "the race waits for the tap";
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST(MainSceneFlow, TheTapStartsTheRaceShowsGameplayAndTutorialAndReportsLevelOne) {
    MainSceneWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    ASSERT_TRUE(world.TapLabel("TAP TO PLAY"));
    EXPECT_EQ(world.ShownPanels(), "Gameplay Tutorial");
    EXPECT_TRUE(world.screen.FindLabel("Hold to run, let go to stop"));
    // The one tap has to set everything going together: the movement of the player and of every
    // computer racer, the crown check and the watcher's patrol.
    EXPECT_TRUE(world.ThePlayer().IsRoutineRunning("MovementRoutine"));
    for (size_t i = 0; i < world.AiCount(); ++i)
        EXPECT_TRUE(world.Ai(i).IsRoutineRunning("MovementRoutine")) << i;
    EXPECT_TRUE(world.Game().IsRoutineRunning("CrownCheckRoutine"));
    EXPECT_TRUE(world.Level().looker->IsPatrolling());
    ASSERT_EQ(world.Events().size(), 1u);
    EXPECT_EQ(world.Events()[0].kind, AnalyticsEventKind::LevelStarted);
    // Analytics gets the level as text and counted from 1, so a saved count of 0 is reported as
    // "1", the same number as on the label.
    EXPECT_EQ(world.Events()[0].level, "1");
    EXPECT_EQ(world.TextOf("Canvas/Gameplay/LevelText"), "Level 1");
}

// The hint's dark box goes with its text, stays away at later race starts once the hint has been
// played, and steps aside while the player is stone.
TEST(MainSceneFlow, TheTutorialBoxHidesWithItsTextAndShowsOnlyUntilTheTutorialIsPlayed) {
    {
        // The inner block destroys this world before the second one is built, so the managers
        // reached through Instance() belong to one scene at a time.
        MainSceneWorld world;
        ASSERT_TRUE(world.LoadAndSettle());
        ASSERT_TRUE(world.TapLabel("TAP TO PLAY"));
        game::UIManager& ui = *game::UIManager::Instance();
        game::Player& player = world.ThePlayer();
        // Calling CheckStopText by hand stands for a look of the watcher, which saves waiting for
        // the patrol and fixes how many looks there have been.
        ui.CheckStopText();  // the first look ever: the hint stays up
        EXPECT_EQ(world.ShownPanels(), "Gameplay Tutorial");
        // The events are raised directly on the player, so only the UI's reaction is tested, not
        // how a racer is caught or freed.
        player.OnTurnedToStoneEvent.Invoke(player);
        EXPECT_EQ(world.ShownPanels(), "Gameplay BreakStone") << "no hint over the stone";
        player.OnFreedEvent.Invoke(player);
        EXPECT_EQ(world.ShownPanels(), "Gameplay Tutorial") << "freed, the hint comes back";
        EXPECT_TRUE(world.screen.FindLabel("Hold to run, let go to stop"));
        ui.CheckStopText();  // a later look: the hint goes, box and all
        EXPECT_EQ(world.ShownPanels(), "Gameplay");
        // The text is tested through its whole parent chain, because switching off the box above
        // it is enough to hide it.
        EXPECT_FALSE(world.Object("Canvas/Tutorial/TutorialText").ActiveInHierarchy());
        player.OnTurnedToStoneEvent.Invoke(player);
        // A full turn to stone and back must restore only what was showing before: the second look
        // had already removed the hint, so freeing the player may not bring it back.
        player.OnFreedEvent.Invoke(player);
        EXPECT_EQ(world.ShownPanels(), "Gameplay") << "a hint already gone does not come back";
    }
    MainSceneWorld played;
    // Written before the scene is loaded, so that the setting is in place whenever the UI manager
    // reads it.
    played.harness.GetRuntime().Settings().SetString(game::UIManager::PrefsTutorialKey, "true");
    ASSERT_TRUE(played.LoadAndSettle());
    ASSERT_TRUE(played.TapLabel("TAP TO PLAY"));
    EXPECT_EQ(played.ShownPanels(), "Gameplay") << "once played, a race starts without the hint";
}

// Stone before the watcher's first look: the look brings the hint up for this race, but not over the stone.
TEST(MainSceneFlow, TheFirstLookWhileStoneKeepsTheHintAsideUntilTheRacerIsFree) {
    MainSceneWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    ASSERT_TRUE(world.TapLabel("TAP TO PLAY"));
    game::Player& player = world.ThePlayer();
    player.OnTurnedToStoneEvent.Invoke(player);
    // This is the first look, which on its own would leave the hint up. While the player is stone
    // it may not change the panels, but the hint has to be remembered for the moment of freeing.
    game::UIManager::Instance()->CheckStopText();
    EXPECT_EQ(world.ShownPanels(), "Gameplay BreakStone");
    player.OnFreedEvent.Invoke(player);
    EXPECT_EQ(world.ShownPanels(), "Gameplay Tutorial");
}

TEST(MainSceneFlow, TheStartScreenShowsTheLevelItStarts) {
    // The label counts from 1, so the saved counts 0 and 2 must give "Level 1" and "Level 3".
    for (const int savedLevel : {0, 2}) {
        MainSceneWorld world;
        world.harness.GetRuntime().Settings().SetInt("Level", savedLevel);
        ASSERT_TRUE(world.LoadAndSettle());
        const std::string wording = "Level " + std::to_string(savedLevel + 1);
        ASSERT_EQ(world.ShownPanels(), "TapToPlay");
        const auto label = world.screen.FindLabel(wording);
        ASSERT_TRUE(label) << wording;
        // Screen y grows upwards here: the top fifth of the screen is everything above 0.8 of its
        // height.
        EXPECT_GT(label->Center().y, world.screen.ScreenSize().y * 0.8f) << "at the top of the screen";
    }
}

// A race decided in the middle of a look: the sign comes down with the decision, so it never hangs
// between the place and the praise of the end screen.
TEST(MainSceneFlow, TheWatchersSignComesDownWhenTheRaceIsDecided) {
    MainSceneWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    ASSERT_TRUE(world.TapLabel("TAP TO PLAY"));
    // Waits for the sign for at most 1800 frames, which is 30 seconds at 60 frames a second. The
    // loop also ends when the limit is reached, so the assertion after it tells the two endings
    // apart.
    for (int frame = 0; frame < 60 * 30 && !world.screen.FindWatcher()->isWarningShown; ++frame)
        world.harness.Advance();
    ASSERT_TRUE(world.screen.FindWatcher()->isWarningShown) << "the watcher looked";
    // The crossing takes only two frames, so the sign that the loop has just seen come up would
    // still be showing if the decision did not take it down.
    world.Cross(world.ThePlayer(), 0.0f);
    ASSERT_EQ(world.ShownPanels(), "Win");
    EXPECT_FALSE(world.screen.FindWatcher()->isWarningShown);
}

TEST(MainSceneFlow, HoldingTheJoystickRunsAlongTheCamerasHeadingAndLiftingStopsAtOnce) {
    MainSceneWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    ASSERT_TRUE(world.TapLabel("TAP TO PLAY"));
    const glm::vec2 centre = world.JoystickCentre();
    world.pointer.Down(centre);
    // A drag straight up the screen means forward as the camera sees it, which is why the expected
    // direction below comes from the camera and not from the player.
    world.pointer.DragTo(centre + glm::vec2(0.0f, 100.0f));
    // A few frames let the racer get under way, so that the distance measured next contains no
    // start-up.
    world.harness.Advance(3);
    game::Player& player = world.ThePlayer();
    ASSERT_TRUE(player.IsMobile());

    const glm::vec3 from = player.GetTransform().Position();
    // Movement is counted in physics steps and not in frames, since the two need not match. At 0.1
    // per step, 20 steps must give exactly 2 units.
    const int64_t stepsBefore = engine::Time::PhysicsStepCount();
    world.harness.Advance(30);
    const auto steps = static_cast<float>(engine::Time::PhysicsStepCount() - stepsBefore);
    const glm::quat heading = game::CameraManager::Instance()->GetCameraRotation();
    // The camera is tilted, so its forward direction is flattened and then normalised; without the
    // second step the expected distance would come out too short.
    const glm::vec3 along = glm::normalize(engine::Flat(heading * engine::kForward));
    // The scene's regularMovementSpeed: 0.1 per physics step.
    EXPECT_NEAR(glm::distance(player.GetTransform().Position() - from, along * 0.1f * steps), 0.0f, 1e-3f);
    EXPECT_GT(along.z, 0.99f) << "the camera looks down the track";

    const glm::vec3 liftedAt = player.GetTransform().Position();
    world.pointer.Up(world.JoystickCentre() + glm::vec2(0.0f, 100.0f));
    EXPECT_FALSE(player.IsMobile()) << "standing from the frame the finger lifts, for the watcher too";
    // The step requested before the lift is the body's last: it lands in the next world step.
    world.harness.Advance(1);
    const glm::vec3 stoppedAt = player.GetTransform().Position();
    // One step of 0.1 may still land after the lift, and the small addition allows for rounding.
    // The 20 frames after it must then add nothing.
    EXPECT_LE(glm::distance(stoppedAt, liftedAt), 0.1f + 1e-4f);
    world.harness.Advance(20);
    EXPECT_NEAR(glm::distance(player.GetTransform().Position(), stoppedAt), 0.0f, 1e-4f);
}

TEST(MainSceneFlow, ThePlayerFinishingFirstWinsAtOnceAndTurnsToTheCameraBeforeCheering) {
    MainSceneWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    ASSERT_TRUE(world.TapLabel("TAP TO PLAY"));
    world.Cross(world.ThePlayer(), 0.0f);
    // The first event is the start reported at the tap, the second the result. Both have to be
    // there before entry 1 is read.
    ASSERT_EQ(world.Events().size(), 2u) << "decided by the player's crossing";
    EXPECT_EQ(world.Events()[1].kind, AnalyticsEventKind::LevelFinished);
    EXPECT_TRUE(world.Events()[1].isCompleted);
    EXPECT_EQ(world.Events()[1].level, "1");
    EXPECT_EQ(world.ShownPanels(), "Win");
    EXPECT_EQ(world.TextOf("Canvas/Win/WinRankText"), "1st");
    EXPECT_EQ(world.TextOf("Canvas/Win/WinMessageText"), "AMAZING!");
    for (size_t i = 0; i < world.AiCount(); ++i)
        EXPECT_EQ(MainSceneWorld::AnimationOf(world.Ai(i)), "SadIdle") << i;
    // Read two frames after the crossing, when the turn is still under way; the same state is read
    // again once 0.6 seconds have passed.
    EXPECT_NE(MainSceneWorld::AnimationOf(world.ThePlayer()), "Cheering")
        << "the turn to the camera comes first";

    world.harness.AdvanceSeconds(0.6f);
    game::Player& player = world.ThePlayer();
    EXPECT_EQ(MainSceneWorld::AnimationOf(player), "Cheering");
    // Both positions are reduced to a direction on the ground, because the camera stands higher
    // than the player and the player turns only about the vertical axis.
    const glm::vec3 toCamera = glm::normalize(engine::Flat(
        game::CameraManager::GameCamera()->GetTransform().Position() - player.GetTransform().Position()));
    // A dot product above 0.999 allows an error of about 2.5 degrees between the player's facing
    // and the camera.
    EXPECT_GT(glm::dot(player.GetTransform().Forward(), toCamera), 0.999f);
    EXPECT_TRUE(world.screen.FindLabel("NEXT"));
}

TEST(MainSceneFlow, ThreeComputerRacersFinishingFirstLoseTheRaceWhenTheThirdCrosses) {
    MainSceneWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    ASSERT_TRUE(world.TapLabel("TAP TO PLAY"));
    world.harness.AdvanceSeconds(0.4f);  // a refresh with the standing player behind everyone
    // The racers are put on three separate lanes, so that one finisher does not stand in the place
    // where the next is set down.
    const float lanes[] = {-4.0f, 0.0f, 4.0f};
    for (size_t i = 0; i < 2; ++i) {
        world.Cross(world.Ai(i), lanes[i]);
        // Still only the start event: one or two computer racers over the line leave the race
        // open, and the panels stay as they were.
        EXPECT_EQ(world.Events().size(), 1u) << "not decided by finisher " << i + 1;
        EXPECT_EQ(world.ShownPanels(), "Gameplay Tutorial");
    }
    world.Cross(world.Ai(2), lanes[2]);
    ASSERT_EQ(world.Events().size(), 2u);
    EXPECT_FALSE(world.Events()[1].isCompleted);
    EXPECT_EQ(world.ShownPanels(), "Lose");
    // Only three racers have finished, but the player stands behind all six computer racers, so
    // the place shown is 6 + 1.
    EXPECT_EQ(world.TextOf("Canvas/Lose/LoseRankText"), "7th");
    EXPECT_EQ(world.Game().finishedCharacters.size(), 3u);
    for (size_t i = 0; i < world.AiCount(); ++i)
        EXPECT_EQ(MainSceneWorld::AnimationOf(world.Ai(i)), i < 3 ? "Cheering" : "SadIdle") << i;
    EXPECT_TRUE(world.screen.FindLabel("RETRY"));
}

TEST(MainSceneFlow, NextRaisesTheSavedLevelByOneAndReloadsTheScene) {
    MainSceneWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    ASSERT_TRUE(world.TapLabel("TAP TO PLAY"));
    world.Cross(world.ThePlayer(), 0.0f);
    // The handle belongs to the manager of the old scene and is taken before the tap, because
    // Game() returns the new scene's manager afterwards.
    engine::Handle<game::GameManager> before = &world.Game();
    ASSERT_TRUE(world.TapLabel("NEXT"));
    EXPECT_EQ(world.harness.GetRuntime().Settings().GetInt("Level", 0), 1);
    EXPECT_FALSE(before) << "the scene was reloaded at the end of the tap's frame";
    world.harness.AdvanceSeconds(0.7f);
    EXPECT_EQ(world.ShownPanels(), "TapToPlay");
    EXPECT_EQ(world.TextOf("Canvas/Gameplay/LevelText"), "Level 2");
    ASSERT_TRUE(world.TapLabel("TAP TO PLAY"));
    // The last entry is read because the start and result of the first race come before it in the
    // recorded list.
    EXPECT_EQ(world.Events().back().level, "2");
}

TEST(MainSceneFlow, RetryPlacesAFreshCopyOfTheLevelWithNewNames) {
    MainSceneWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    // Names and positions are noted before the tap, while the racers still stand where the level
    // placed them.
    std::vector<std::string> names;
    std::vector<glm::vec3> authored;
    for (size_t i = 0; i < world.AiCount(); ++i) {
        names.push_back(world.Ai(i).CharacterName());
        authored.push_back(world.Ai(i).GetTransform().Position());
    }
    ASSERT_TRUE(world.TapLabel("TAP TO PLAY"));
    world.harness.AdvanceSeconds(0.4f);
    for (size_t i = 0; i < 3; ++i)
        world.Cross(world.Ai(i), -4.0f + 4.0f * static_cast<float>(i));
    ASSERT_EQ(world.ShownPanels(), "Lose");
    engine::Handle<game::LevelObject> lost = &world.Level();

    ASSERT_TRUE(world.TapLabel("RETRY"));
    // Longer than the 0.7 seconds used after loading, because a retry first fades in to cover the
    // lost level and only then fades out.
    world.harness.AdvanceSeconds(1.2f);
    EXPECT_FALSE(lost) << "the lost copy is destroyed";
    EXPECT_EQ(world.ShownPanels(), "TapToPlay");
    EXPECT_EQ(world.harness.GetScene().FindAll<game::LevelObject>().size(), 1u);
    // A retry plays the same level again, so the saved count has to stay at 0.
    EXPECT_EQ(world.harness.GetRuntime().Settings().GetInt("Level", 0), 0);
    std::set<std::string> fresh;
    for (size_t i = 0; i < world.AiCount(); ++i) {
        SCOPED_TRACE(i);
        const game::AI& racer = world.Ai(i);
        // Each new name is compared with all the old ones, not just the one at the same index, so
        // a mere reshuffle of the names would fail.
        EXPECT_EQ(std::count(names.begin(), names.end(), racer.CharacterName()), 0) << racer.CharacterName();
        fresh.insert(racer.CharacterName());
        EXPECT_NEAR(glm::distance(racer.GetTransform().Position(), authored[i]), 0.0f, 1e-4f);
        EXPECT_FALSE(racer.didFinish);
    }
    // Equal names merge in the set, so a full count shows that the new racers also differ from
    // each other.
    EXPECT_EQ(fresh.size(), world.AiCount());
}

// A computer racer's line on the board: its name in the colour of its body, so it can be matched to its
// figure on the track.
std::string RivalLine(size_t place, const game::BaseCharacter& racer) {
    static const std::map<std::string, std::string> kBodyColours{
        {"racer_red", "#E53935"},    {"racer_yellow", "#FDD835"}, {"racer_purple", "#8E24AA"},
        {"racer_orange", "#FB8C00"}, {"racer_teal", "#00897B"},   {"racer_pink", "#EC407A"}};
    // The first default material of the first mesh is taken as the body, and its asset name is the
    // key into the colour table.
    const std::string body = racer.MeshMaterials().front().DefaultMaterials().front()->AssetName();
    EXPECT_TRUE(kBodyColours.count(body)) << body;
    // An unknown body has already been recorded as a failure; the "?" keeps `at` from throwing,
    // and the comparison of the board then shows the odd line.
    const std::string colour = kBodyColours.count(body) ? kBodyColours.at(body) : "?";
    // Only the name is coloured and the place number stays outside, whereas the player's line is
    // red as a whole. The line break is part of the line, the last one included.
    return std::to_string(place) + ". <color=" + colour + ">" + racer.CharacterName() + "</color>\n";
}

TEST(MainSceneFlow, TheBoardListsEveryRacerWithThePlayerInRedAndTheLeaderWearsTheCrown) {
    MainSceneWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    // Everyone stands level at the start: the order is the reset's, the player first.
    std::string expected = "<color=#FF0000>1. YOU</color>\n";
    // Place 1 is the player's and the index starts at 0, so the computer racer at index 0 expects
    // place 2.
    for (size_t i = 0; i < world.AiCount(); ++i)
        expected += RivalLine(i + 2, world.Ai(i));
    EXPECT_EQ(world.TextOf("Canvas/Gameplay/RankingBoard"), expected);
    ASSERT_TRUE(world.TapLabel("TAP TO PLAY"));
    EXPECT_EQ(world.TextOf("Canvas/Gameplay/RankingBoard"), expected)
        << "equal z keeps the order at the start";
    EXPECT_TRUE(MainSceneWorld::HasCrown(world.ThePlayer()));

    // The player stands; the computer racers run off. At the next refresh the one furthest along leads.
    world.harness.AdvanceSeconds(1.0f);
    // The manager's own list, leader first. The expected board is built from it, so the loop has
    // to check the order itself as well.
    const auto& ranking = world.Game().levelCharacters;
    ASSERT_EQ(ranking.size(), 7u);
    std::string lines;
    for (size_t i = 0; i < ranking.size(); ++i) {
        const bool isPlayer = ranking[i].Get() == &world.ThePlayer();
        lines += isPlayer ? "<color=#FF0000>" + std::to_string(i + 1) + ". YOU</color>\n"
                          : RivalLine(i + 1, *ranking[i]);
        // Exactly the first in the list may wear the crown; checking the others too catches a
        // former leader that kept it.
        EXPECT_EQ(MainSceneWorld::HasCrown(*ranking[i]), i == 0) << i;
        if (i > 0) {
            // Racers level with each other are allowed, so the depth may stay equal from one place
            // to the next but never rise.
            EXPECT_GE(ranking[i - 1]->GetTransform().Position().z, ranking[i]->GetTransform().Position().z);
        }
    }
    EXPECT_EQ(ranking.back().Get(), &world.ThePlayer());
    EXPECT_EQ(world.TextOf("Canvas/Gameplay/RankingBoard"), lines);
}

// A racer's trigger volume is the one its triggerCollider names, beside a solid collider of its own.
void ExpectTriggerAndSolid(const game::BaseCharacter& racer, const std::string& tag) {
    SCOPED_TRACE(racer.GetGameObject().Name());
    EXPECT_TRUE(racer.GetGameObject().CompareTag(tag));
    // An ASSERT in a helper returns from the helper only: the lines below are spared the missing
    // collider, and the calling test goes on.
    ASSERT_TRUE(racer.triggerCollider);
    EXPECT_EQ(&racer.triggerCollider->GetGameObject(), &racer.GetGameObject());
    EXPECT_TRUE(racer.triggerCollider->isTrigger);
    // Counts the colliders that are not triggers. None would leave the racer without a body to
    // bump into, and a second one is not expected.
    int solids = 0;
    for (const engine::Collider* collider : racer.GetGameObject().GetComponents<engine::Collider>())
        solids += collider->isTrigger ? 0 : 1;
    EXPECT_EQ(solids, 1);
}

TEST(MainSceneFlow, TheLevelHoldsWhatARaceNeeds) {
    MainSceneWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    game::LevelObject& level = world.Level();
    ASSERT_GE(level.aiPlayers.size(), 5u);
    // A set of the genders seen; its size of 2 means that at least one racer of each is in the
    // level.
    std::set<CoreExtensions::Gender> genders;
    for (const auto& racer : level.aiPlayers) {
        ASSERT_TRUE(racer);
        ExpectTriggerAndSolid(*racer, "AI");
        genders.insert(racer->GetGender());
    }
    EXPECT_EQ(genders.size(), 2u) << "both name pools are drawn from";
    ExpectTriggerAndSolid(world.ThePlayer(), "Player");
    ASSERT_TRUE(level.playerSpawnPoint);
    ASSERT_TRUE(level.finishLine);
    ASSERT_TRUE(level.looker);

    engine::GameObject& root = level.GetGameObject();
    int finishTriggers = 0;
    int pushables = 0;
    int tufts = 0;
    for (const engine::Collider* collider : root.GetComponentsInChildren<engine::Collider>()) {
        const engine::GameObject& object = collider->GetGameObject();
        // Only triggers count, because a solid collider with this tag could not serve as the
        // finish; exactly one is required in the whole level.
        if (object.CompareTag("Finish"))
            finishTriggers += collider->isTrigger ? 1 : 0;
        // A crate needs the tag and the component together, and a solid collider; an object with
        // just one of the two is not counted.
        if (object.CompareTag("Pushable") && object.GetComponent<game::Pushable>() != nullptr)
            pushables += collider->isTrigger ? 0 : 1;
    }
    // The tufts are the children of the grass objects, so the number is summed over all patches
    // and does not say how many patches there are.
    for (const game::Grass* grass : root.GetComponentsInChildren<game::Grass>())
        tufts += static_cast<int>(grass->GetTransform().Children().size());
    EXPECT_EQ(finishTriggers, 1);
    EXPECT_GE(pushables, 2);
    EXPECT_GE(tufts, 5);
}

// Puts the player at `at` facing down the track and holds the joystick forward.
void RunFrom(MainSceneWorld& world, const glm::vec3& at) {
    // Needs a started race and a lifted pointer. The body is set down before the joystick is
    // pressed, so the run starts from `at`; the drag is held on return, and the caller lifts it.
    auto* body = world.ThePlayer().GetGameObject().GetComponent<engine::RigidBody>();
    body->SetPosition(at);
    body->MovePosition(at);
    const glm::vec2 centre = world.JoystickCentre();
    world.pointer.Down(centre);
    world.pointer.DragTo(centre + glm::vec2(0.0f, 100.0f));
}

TEST(MainSceneFlow, ThePlayerPushesTheLevelsCratesAndFlattensItsGrass) {
    MainSceneWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    ASSERT_TRUE(world.TapLabel("TAP TO PLAY"));
    game::Pushable* crate = world.Level().GetGameObject().GetComponentInChildren<game::Pushable>();
    ASSERT_NE(crate, nullptr);
    const glm::vec3 crateAt = crate->GetTransform().Position();
    // Two units in front of the crate on the same x, so that running straight down the track meets
    // it squarely.
    RunFrom(world, {crateAt.x, 0.0f, crateAt.z - 2.0f});
    world.harness.AdvanceSeconds(0.5f);
    EXPECT_TRUE(world.ThePlayer().IsPushing());
    EXPECT_EQ(world.ThePlayer().TargetPushable(), crate);
    EXPECT_GT(crate->GetTransform().Position().z, crateAt.z + 0.2f) << "slides on down the track";
    // The player runs down the track, so the crate may move along z only; a sideways drift would
    // mean a push off its axis.
    EXPECT_NEAR(crate->GetTransform().Position().x, crateAt.x, 1e-3f) << "straight along z";

    const game::Grass* grass = world.Level().GetGameObject().GetComponentInChildren<game::Grass>();
    ASSERT_NE(grass, nullptr);
    // The first run is still held. The pointer has to go up before RunFrom presses it down again.
    world.pointer.Up(world.JoystickCentre());
    RunFrom(world, grass->GetTransform().Position() - glm::vec3(0.0f, 0.0f, 2.0f));
    world.harness.AdvanceSeconds(1.3f);
    // Flattening acts on each tuft by bringing its scale to zero, while the patch itself keeps its
    // scale of 1, which the last check confirms.
    for (const engine::Transform* tuft : grass->GetTransform().Children())
        EXPECT_EQ(tuft->LocalScale(), glm::vec3(0.0f)) << tuft->GetGameObject().Name();
    EXPECT_EQ(grass->GetTransform().LocalScale(), glm::vec3(1.0f));
}

}  // namespace
