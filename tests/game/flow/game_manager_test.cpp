// The race manager: reset, start, the ranking and crown refresh, the finish list and the win or loss rule.

#include <functional>

#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "tests/game/flow/race_scene.h"

namespace race_test {
namespace {

using engine::AnalyticsEventKind;

// Plays races in a RaceWorld scene and checks the game manager by what they leave behind: racer
// order, crowns, panels, texts, animations and analytics events. A typical test loads and settles
// a world, places racers, calls OnLevelStart and then sends racers over the finish with Cross,
// where index -1 means the player. Table-driven tests build a new world for each case, so no
// finish list or event carries over. Names turns racer handles into object names so that orders
// compare as plain string lists, and a handle whose racer no longer exists reads "(gone)" instead
// of being dereferenced.
std::vector<std::string> Names(const std::vector<engine::Handle<game::BaseCharacter>>& racers) {
    std::vector<std::string> names;
    for (const auto& racer : racers)
        names.push_back(racer ? racer->GetGameObject().Name() : "(gone)");
    return names;
}

TEST(RaceManager, SetsTheTargetFrameRateWhenCreated) {
    RaceWorld world;
    // Set before the load to a value other than the expected one, so the 60 can only come from
    // loading the scene.
    engine::Time::SetTargetFrameRate(30);
    ASSERT_TRUE(world.Load());
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
}

TEST(RaceManager, ResetTakesTheLevelsRacersPlayerFirstAndClearsTheLastRace) {
    RaceWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    game::GameManager& game = world.Game();
    // From here to the reset, everything it must restore is put in a wrong state: a crown shown,
    // confetti playing, a finisher listed, the player moved and turned, the background material
    // removed.
    world.Object("Player/Crown").SetActive(true);
    world.Object("Confetti").GetComponent<engine::ParticleSystem>()->Play();
    game.finishedCharacters.emplace_back(&world.Ai(1));
    world.ThePlayer().GetTransform().SetPositionAndRotation({3, 0, 9},
                                                            engine::QuaternionFromEuler({0, 70, 0}));
    world.Object("Background").GetComponent<engine::MeshRenderer>()->SetSharedMaterial(nullptr);

    game.OnLevelReset();

    EXPECT_EQ(game.ais.size(), 3u);
    // Compares the objects themselves, so the list must hold the current level's own racers in the
    // level's order.
    for (size_t i = 0; i < game.ais.size(); ++i)
        EXPECT_EQ(game.ais[i].Get(), world.Current()->aiPlayers[i].Get());
    EXPECT_EQ(Names(game.levelCharacters), (std::vector<std::string>{"Player", "AI1", "AI2", "AI3"}));
    for (const auto& racer : game.levelCharacters)
        EXPECT_FALSE(world.HasCrown(*racer)) << racer->GetGameObject().Name();
    EXPECT_TRUE(game.finishedCharacters.empty());
    EXPECT_EQ(world.ThePlayer().GetTransform().Position(), glm::vec3(1, 0, 1));
    // For unit quaternions the dot product is the cosine of half the angle between them. No turn
    // gives 1, while the 70 degrees set above would give cos 35, about 0.82.
    EXPECT_NEAR(glm::dot(world.ThePlayer().GetTransform().Rotation(), glm::identity<glm::quat>()), 1.0f,
                1e-6f);
    EXPECT_FALSE(world.Object("Confetti").GetComponent<engine::ParticleSystem>()->IsPlaying());
    auto material = world.Object("Background").GetComponent<engine::MeshRenderer>()->SharedMaterial();
    ASSERT_NE(material, nullptr);
    // rfind with position 0 matches only at the start, so this is a prefix test and whatever
    // follows "sky_day" in the name is left open.
    EXPECT_EQ(material->Name().rfind("sky_day", 0), 0u) << material->Name();
}

TEST(RaceManager, ResetWithoutABackgroundSkipsIt) {
    RaceWorld world;
    ASSERT_TRUE(world.LoadAndSettle({.hasBackground = false}));
    auto material = world.Object("Background").GetComponent<engine::MeshRenderer>()->SharedMaterial();
    ASSERT_NE(material, nullptr);
    // A level with no background leaves the renderer's material in place; it is neither replaced
    // nor cleared to null.
    EXPECT_EQ(material->Name(), "default");
}

// The saved level counts from 0 and the reported one from 1, so a saved 12 is shown and sent as
// "13".
struct IdentifierCase {
    int savedLevel;
    const char* identifier;
};

TEST(RaceManager, StartRunsEveryRacerAndTheWatcherShowsTheRacePanelsAndReportsTheLevel) {
    for (const IdentifierCase& c : {IdentifierCase{0, "1"}, IdentifierCase{12, "13"}}) {
        SCOPED_TRACE(c.savedLevel);
        RaceWorld world;
        ASSERT_TRUE(world.LoadAndSettle({}, c.savedLevel));
        world.Game().OnLevelStart();

        EXPECT_TRUE(world.ThePlayer().IsRoutineRunning("MovementRoutine"));
        for (size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(world.Ai(i).IsRoutineRunning("MovementRoutine")) << i;
        EXPECT_TRUE(world.Current()->looker->IsPatrolling());
        EXPECT_EQ(world.ShownPanels(), "Gameplay Tutorial");
        ASSERT_EQ(world.Events().size(), 1u);
        EXPECT_EQ(world.Events()[0].kind, AnalyticsEventKind::LevelStarted);
        EXPECT_EQ(world.Events()[0].level, c.identifier);
        EXPECT_EQ(world.TextOf("Canvas/LevelText"), std::string("Level ") + c.identifier);
        // The refresh's first pass runs inside the start: the player, spawned ahead at z 1, wears the crown.
        EXPECT_TRUE(world.Game().IsRoutineRunning("CrownCheckRoutine"));
        EXPECT_TRUE(world.HasCrown(world.ThePlayer()));
        EXPECT_FALSE(world.HasCrown(world.Ai(0)));
    }
}

TEST(RaceManager, TheRefreshSortsByZLargestFirstKeepsTiesInOrderAndRunsEveryThreeTenths) {
    RaceWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    // Without this the player's spawn at z 1 would put it first and there would be no four-way
    // tie.
    world.MoveTo(world.ThePlayer(), {1, 0, 0});  // level with the computer racers
    game::GameManager& game = world.Game();
    // An order unlike the one a reset gives. With every z equal, only a stable sort of this very
    // list yields AI3, Player, AI1, AI2; sorting ties by name or rebuilding the list would not.
    game.levelCharacters = {&world.Ai(2), &world.ThePlayer(), &world.Ai(0), &world.Ai(1)};
    game.OnLevelStart();
    EXPECT_EQ(Names(game.levelCharacters), (std::vector<std::string>{"AI3", "Player", "AI1", "AI2"}));
    EXPECT_TRUE(world.HasCrown(world.Ai(2)));

    world.MoveTo(world.Ai(1), {4, 0, 6});
    world.MoveTo(world.Ai(0), {2, 0, 3});
    // The start has already done one refresh, so the next is due at 0.3 s. This stops at 0.25 s
    // and the later step reaches 0.35 s, which takes in that one refresh.
    world.harness.AdvanceSeconds(0.25f);
    EXPECT_EQ(Names(game.levelCharacters)[0], "AI3") << "not refreshed before 0.3 s";
    world.harness.AdvanceSeconds(0.1f);
    // The z values are now 6 for AI2, 3 for AI1 and 0 for the other two, which keep their earlier
    // order with AI3 before the player.
    EXPECT_EQ(Names(game.levelCharacters), (std::vector<std::string>{"AI2", "AI1", "AI3", "Player"}));
    EXPECT_TRUE(world.HasCrown(world.Ai(1)));
    for (size_t i : {0u, 2u})
        EXPECT_FALSE(world.HasCrown(world.Ai(i)));
    EXPECT_FALSE(world.HasCrown(world.ThePlayer()));
    // The line break is part of the prefix, so the first row must hold the number and the name and
    // nothing more.
    EXPECT_EQ(world.TextOf("Canvas/Gameplay/Ranking").rfind("1. " + world.Ai(1).CharacterName() + "\n", 0),
              0u);
}

// A finishing order: racer indexes, -1 for the player.
struct FinishCase {
    const char* name;
    std::vector<int> order;
    const char* outcome;  // "", "won" or "lost"
};

TEST(RaceManager, ThePlayerAmongTheFirstThreeWinsAndThreeOthersFirstLose) {
    const std::vector<FinishCase> cases{
        {"player first", {-1}, "won"},
        {"player second", {0, -1}, "won"},
        {"player third", {0, 1, -1}, "won"},
        {"three others first", {0, 1, 2}, "lost"},
        {"one other", {2}, ""},
        {"two others", {2, 0}, ""},
    };
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(c.name);
        RaceWorld world;
        ASSERT_TRUE(world.LoadAndSettle());
        world.Game().OnLevelStart();
        std::vector<std::string> expectedFinishers;
        for (int index : c.order) {
            // The cast gives both branches of the conditional a common type, since the player and
            // the computer racers are different classes.
            game::BaseCharacter& racer = index < 0 ? static_cast<game::BaseCharacter&>(world.ThePlayer())
                                                   : world.Ai(static_cast<size_t>(index));
            world.Cross(racer);
            expectedFinishers.push_back(racer.GetGameObject().Name());
        }
        // Long enough for the player's turn to the camera to end, after which its cheer or slump
        // can be checked below.
        world.harness.AdvanceSeconds(0.6f);
        EXPECT_EQ(Names(world.Game().finishedCharacters), expectedFinishers);
        // Holds for the undecided cases too, because every order in the table has at least one
        // crossing.
        EXPECT_FALSE(world.Game().IsRoutineRunning("CrownCheckRoutine")) << "stopped at the first finish";
        const std::string outcome = c.outcome;
        const auto& events = world.Events();
        // With one or two computer racers home the race is still open: only the start event has
        // gone out, the race panels stay up and the watcher keeps patrolling.
        if (outcome.empty()) {
            EXPECT_EQ(events.size(), 1u);
            EXPECT_EQ(world.ShownPanels(), "Gameplay Tutorial");
            EXPECT_TRUE(world.Current()->looker->IsPatrolling());
            continue;
        }
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1].kind, AnalyticsEventKind::LevelFinished);
        EXPECT_EQ(events[1].level, "1");
        EXPECT_EQ(events[1].score, 0.0f);
        EXPECT_EQ(events[1].isCompleted, outcome == "won");
        EXPECT_EQ(world.ShownPanels(), outcome == "won" ? "Win" : "Lose");
        EXPECT_FALSE(world.Current()->looker->IsPatrolling());
        EXPECT_EQ(world.Object("Confetti").GetComponent<engine::ParticleSystem>()->IsPlaying(),
                  outcome == "won");
        // Finishers cheer, the others slump; the player only after its turn to the camera.
        for (const auto& racer : world.Game().levelCharacters)
            EXPECT_EQ(world.AnimationOf(*racer), racer->didFinish ? "Cheering" : "SadIdle")
                << racer->GetGameObject().Name();
        // Checked for both outcomes, so a player who never crossed must be stopped as well once
        // the race is lost.
        EXPECT_FALSE(world.ThePlayer().IsRoutineRunning("MovementRoutine"));
    }
}

TEST(RaceManager, TheSameRacerReportedTwiceIsRecordedOnceAndDecidesNothing) {
    RaceWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    world.Game().OnLevelStart();
    world.Cross(world.Ai(0));
    // One crossing and three repeats make four reports. If repeats counted, the list would reach
    // three computer racers and the race would be lost, adding a second event to the one sent at
    // the start.
    world.Game().AddToFinishList(world.Ai(0));
    world.Game().AddToFinishList(world.Ai(0));
    world.Game().AddToFinishList(world.Ai(0));
    EXPECT_EQ(Names(world.Game().finishedCharacters), std::vector<std::string>{"AI1"});
    EXPECT_EQ(world.Events().size(), 1u);
}

// Places: z of AI1, AI2, AI3 (the player stands at z 1) and who crosses, in order (-1 for the player).
struct PlaceCase {
    const char* name;
    std::vector<float> aiZ;
    std::vector<int> order;
    const char* panel;
    const char* placeText;
    const char* praise;  // win only
};

TEST(RaceManager, ThePlaceTextsFollowTheFinishOrderAheadOfThoseStillRunning) {
    // Each order is chosen against the last refresh where the two could be confused. In the last
    // case the z order is AI1 at 5, AI2 at 4, the player at 1 and AI3 at 0, which would make the
    // player third. All three others have crossed, though, so the player is placed after them, as
    // 4th.
    const std::vector<PlaceCase> cases{
        {"crossed third while leading the last refresh", {0, 0, 0}, {0, 1, -1}, "Win", "3rd", "COOL!"},
        {"crossed first while behind at the last refresh", {5, 4, 3}, {-1}, "Win", "1st", "AMAZING!"},
        {"crossed second", {0, 0, 0}, {2, -1}, "Win", "2nd", "GREAT!"},
        {"still running when three crossed, ahead of the last one", {5, 4, 0}, {2, 1, 0}, "Lose", "4th", ""},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        RaceWorld world;
        ASSERT_TRUE(world.LoadAndSettle());
        // Only z comes from the case. The x values 2, 4 and 6 keep the computer racers apart from
        // each other and from the player at x 1.
        for (size_t i = 0; i < 3; ++i)
            world.MoveTo(world.Ai(i), {2.0f * static_cast<float>(i + 1), 0, c.aiZ[i]});
        world.Game().OnLevelStart();
        // Goes past 0.3 s so that a timed refresh has ranked the racers before anyone crosses.
        world.harness.AdvanceSeconds(0.35f);
        for (int index : c.order) {
            world.Cross(index < 0 ? static_cast<game::BaseCharacter&>(world.ThePlayer())
                                  : world.Ai(static_cast<size_t>(index)));
        }
        EXPECT_EQ(world.ShownPanels(), c.panel);
        if (std::string(c.panel) == "Win") {
            EXPECT_EQ(world.TextOf("Canvas/Win/WinRankText"), c.placeText);
            EXPECT_EQ(world.TextOf("Canvas/Win/WinMessageText"), c.praise);
        } else {
            EXPECT_EQ(world.TextOf("Canvas/Lose/LoseRankText"), c.placeText);
        }
    }
}

TEST(RaceManager, ARaceIsDecidedOnceWhoeverCrossesAfterwards) {
    const std::vector<FinishCase> cases{
        {"won, then the others cross", {-1, 0, 1, 2}, "won"},
        {"won third, then the last one crosses", {0, 1, -1, 2}, "won"},
        {"lost, then the player crosses", {0, 1, 2, -1}, "lost"},
    };
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(c.name);
        RaceWorld world;
        ASSERT_TRUE(world.LoadAndSettle());
        // One counter serves both events, so a win followed by a loss would show as 2 just as a
        // repeated win would.
        int decisions = 0;
        world.Game().OnLevelWonEvent.Add([&decisions](game::GameManager&, int32_t) { ++decisions; });
        world.Game().OnLevelLostEvent.Add([&decisions](game::GameManager&, int32_t) { ++decisions; });
        world.Game().OnLevelStart();
        for (int index : c.order) {
            // In the first case the three computer racers all cross after the win, and in the last
            // the player crosses after the loss; neither may reopen the result.
            world.Cross(index < 0 ? static_cast<game::BaseCharacter&>(world.ThePlayer())
                                  : world.Ai(static_cast<size_t>(index)));
        }
        EXPECT_EQ(decisions, 1);
        // One event for the start and one for the end; a second decision would add a third.
        ASSERT_EQ(world.Events().size(), 2u);
        EXPECT_EQ(world.Events()[1].isCompleted, std::string(c.outcome) == "won");
        EXPECT_EQ(world.ShownPanels(), std::string(c.outcome) == "won" ? "Win" : "Lose");
    }
}

TEST(RaceManager, AfterTheFirstFinishTheFinisherLeadsAndTheTimedRefreshStops) {
    RaceWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    world.Game().OnLevelStart();
    world.harness.AdvanceSeconds(0.4f);
    // The player must hold the crown at this point, or the later check that it lost it would prove
    // nothing.
    ASSERT_TRUE(world.HasCrown(world.ThePlayer()));

    world.Cross(world.Ai(0));
    // Read after the crossing, so the update made by the finish itself is included and only later
    // changes would show as a difference.
    const std::string board = world.TextOf("Canvas/Gameplay/Ranking");
    const auto order = Names(world.Game().levelCharacters);
    EXPECT_EQ(order[0], "AI1");
    EXPECT_TRUE(world.HasCrown(world.Ai(0)));
    EXPECT_FALSE(world.HasCrown(world.ThePlayer()));

    // At z 50 this racer would top any ranking by position. A refresh still running every 0.3 s
    // would come round about three times in the second that follows and move it up.
    world.MoveTo(world.Ai(2), {6, 0, 50});
    world.harness.AdvanceSeconds(1.0f);
    EXPECT_EQ(world.TextOf("Canvas/Gameplay/Ranking"), board);
    EXPECT_EQ(Names(world.Game().levelCharacters), order);
    EXPECT_FALSE(world.HasCrown(world.Ai(2)));
}

}  // namespace
}  // namespace race_test

namespace race_test {
namespace {

// Notes what the race looks like at the moment each analytics event goes out.
class ProbeSdk : public engine::AnalyticsSdk {
public:
    // Must be set before the first event goes out, because Send calls it unchecked and an empty
    // std::function throws.
    std::function<std::string()> probe;
    std::vector<std::string> seen;

protected:
    // Runs while the manager is still in the middle of its own step, which is what exposes the
    // order of its actions. The event's content is ignored; entries simply follow the order of
    // sending.
    void Send(const engine::AnalyticsEvent&) override { seen.push_back(probe()); }
};

TEST(RaceManager, StartReportsAfterRacersWatcherAndPanelsAndBeforeTheRefreshAndTheEndReportsBeforeThePanel) {
    RaceWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    auto& probe = world.harness.GetRuntime().GetSystem<engine::PlatformServices>()->UseAnalytics<ProbeSdk>();
    // One computer racer, AI3, is read as the sample for its kind next to the player.
    probe.probe = [&world] {
        return std::string("racers ") +
               (world.ThePlayer().IsRoutineRunning("MovementRoutine") ? "run" : "stand") +
               (world.Ai(2).IsRoutineRunning("MovementRoutine") ? " run" : " stand") + ", watcher " +
               (world.Current()->looker->IsPatrolling() ? "on" : "off") + ", refresh " +
               (world.Game().IsRoutineRunning("CrownCheckRoutine") ? "on" : "off") + ", panels " +
               world.ShownPanels() + ", confetti " +
               (world.Object("Confetti").GetComponent<engine::ParticleSystem>()->IsPlaying() ? "on" : "off");
    };
    world.Game().OnLevelStart();
    world.Cross(world.ThePlayer());
    // The first entry has the racers, watcher and panels under way but no refresh routine yet, so
    // the report comes before that starts. In the second the player and the watcher have stopped
    // while the win panel and the confetti are still to come; the refresh is off again because a
    // first finish ends it.
    EXPECT_EQ(probe.seen,
              (std::vector<std::string>{
                  "racers run run, watcher on, refresh off, panels Gameplay Tutorial, confetti off",
                  "racers stand run, watcher off, refresh off, panels Gameplay Tutorial, confetti off"}));
    // The panel does change afterwards, so the race panels in the second entry are a matter of
    // order, not of a win that went unnoticed.
    EXPECT_EQ(world.ShownPanels(), "Win");
}

}  // namespace
}  // namespace race_test
