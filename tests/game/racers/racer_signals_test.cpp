// What a racer tells the layers above it: each signal at its moment, in order, with the listeners of the
// race and the screen already done by the time a later listener hears it; and the computer racers'
// obstacle probes drawn as developer lines while gizmos are on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug_draw.h"
#include "game/flow/game_manager.h"
#include "game/racers/ai.h"
#include "game/racers/player.h"
#include "game/racers/pushable.h"
#include "game/racers/racer_of.h"
#include "tests/game/racers/racer_scene.h"

namespace game::testing {
namespace {

// The joystick is held by a second finger, so that the first one is free to tap the screen.
constexpr int32_t kStickFinger = 1;

// A test registers its listeners, drives the racer and compares the whole list at once, so a
// missing, extra or misplaced signal fails. Each line is written inside the callback because flags
// read after the call could no longer show what was true when the signal fired.
class RacerSignalsTest : public RacerScene {
protected:
    // What the listeners heard, one line each, with what they saw at that moment.
    std::vector<std::string> heard;

    // The path must name an object in the scene, since the result is used unchecked. A hidden
    // parent also counts as not shown.
    bool IsShown(std::string_view path) { return harness.GetScene().Find(path)->ActiveInHierarchy(); }
    GameManager& Race() { return *Find<GameManager>("Managers"); }

    // Call it after Load, so that these listeners come behind the screen's own; otherwise the
    // panel words would describe the screen before it had reacted.
    void ListenToStone(BaseCharacter& racer) {
        racer.OnStruckEvent.Add([this](BaseCharacter& struck) {
            heard.push_back(std::string("struck") + (struck.HasBeenDetected() ? " caught" : "") +
                            (struck.HasTurnedToStone() ? " stone" : ""));
        });
        // "not yet" would betray a signal sent before the racer's state changed.
        racer.OnTurnedToStoneEvent.Add([this](BaseCharacter& stone) {
            heard.push_back(std::string("stone") + (stone.HasTurnedToStone() ? "" : " not yet") +
                            (IsShown("Canvas/BreakStone") ? " panel" : ""));
        });
        // The count includes the tap being reported, so with three needed the first line reads
        // "tap 1/3".
        racer.OnStoneTappedEvent.Add([this](BaseCharacter&, int32_t taps, int32_t needed) {
            heard.push_back("tap " + std::to_string(taps) + "/" + std::to_string(needed));
        });
        // The racer still counts as stone while this signal runs, so the expected line is "freed
        // still stone".
        racer.OnFreedEvent.Add([this](BaseCharacter& freed) {
            heard.push_back(std::string("freed") + (freed.HasTurnedToStone() ? " still stone" : "") +
                            (IsShown("Canvas/BreakStone") ? " panel" : ""));
        });
    }
};

TEST_F(RacerSignalsTest, ThePlayerIsStruckTurnsToStoneHearsEveryTapAndIsFreedWithThePanelAroundIt) {
    Load({PlayerRacer({0, 0.05f, 0}, {{"stoneBreakTapAmount", 3}})});
    auto* player = Find<Player>("Player");
    Steps(1);
    player->OnLevelStart();
    ListenToStone(*player);

    // The held stick keeps a move request alive until the verdict; a racer standing still at that
    // moment would be let off and no stone would be heard.
    pointer->Down(kJoystickCentre, kStickFinger);
    pointer->DragTo(kJoystickCentre + glm::vec2(0, 80), 1, kStickFinger);
    player->TurnIntoStone(0.3f);
    EXPECT_EQ(heard, (std::vector<std::string>{"struck caught"})) << "struck at once, the verdict later";
    // The grace of 0.3 s is 15 steps of 0.02 s. The limit of 30 ends the loop if the verdict never
    // comes, and the list below then fails.
    for (int step = 0; step < 30 && !player->HasTurnedToStone(); ++step)
        Steps(1);
    // Letting go is harmless now: the request is judged only when the grace time ends.
    pointer->Up(kJoystickCentre, kStickFinger);
    for (int tap = 0; tap < 3; ++tap)
        pointer->Tap(kElsewhere);
    Steps(1);

    // The screen's listener runs before the later ones: the panel is up when the stone is heard, and gone
    // when the freeing is.
    EXPECT_EQ(heard, (std::vector<std::string>{"struck caught", "stone panel", "tap 1/3", "tap 2/3",
                                               "tap 3/3", "freed still stone"}));
}

// Nobody taps here: the bot comes free by itself when its stay in stone is over, so the list has
// no tap lines.
TEST_F(RacerSignalsTest, AComputerRacerTurnsToStoneAndIsFreedWithoutThePlayersPanel) {
    // Equal ends of the stay interval leave a random draw only one result, 0.5 s.
    Load({Racer("Bot", "AI", "AI", {0, 0.05f, 0},
                {{"stonePoseStayInterval", {{"min", 0.5}, {"max", 0.5}}},
                 {"freezeAvoidanceRange", {{"min", 0}, {"max", 1}}},
                 {"freezeAvoidanceResult", 1.0}})});
    auto* bot = Find<AI>("Bot");
    bot->OnLevelStart();
    ListenToStone(*bot);
    Steps(1);
    ASSERT_TRUE(bot->IsMobile()) << "it heads for the finish line";
    bot->TurnIntoStone(0.3f);
    for (int step = 0; step < 30 && !bot->HasTurnedToStone(); ++step)
        Steps(1);
    // Exactly two signals so far shows that the freeing waits for the stay and does not come with
    // the stone.
    ASSERT_EQ(heard.size(), 2u);
    // 0.6 s outlasts the 0.5 s stay by five steps.
    harness.AdvanceSeconds(0.6f);
    EXPECT_EQ(heard, (std::vector<std::string>{"struck caught", "stone", "freed still stone"}));
}

TEST_F(RacerSignalsTest, AFinishReachesTheRaceManagersListInTheSameCall) {
    Load({Racer("Runner", "Untagged", "TestRacer", {0, 0.05f, 0}),
          {{"name", "Finish"},
           {"tag", "Finish"},
           {"position", {0, 1, 2}},
           {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {6, 2, 0.5}}}}}}});
    auto* runner = Find<TestRacer>("Runner");
    runner->OnLevelStart();
    int finishes = 0;
    runner->OnFinishedEvent.Add([&](BaseCharacter& finisher) {
        ++finishes;
        EXPECT_EQ(&finisher, runner);
        EXPECT_TRUE(finisher.didFinish);
        EXPECT_FALSE(finisher.IsRoutineRunning(BaseCharacter::kMovementRoutine)) << "stopped before it tells";
        // ASSERT leaves only this callback, not the test, and so guards the read of element 0
        // below.
        ASSERT_EQ(Race().finishedCharacters.size(), 1u) << "the race's listener ran first";
        EXPECT_EQ(Race().finishedCharacters[0].Get(), runner);
    });
    // The contact is delivered by hand and no step is run, so the signal has to arrive inside this
    // call.
    runner->GetGameObject().SendTriggerContact(*Find<engine::Collider>("Finish"));
    runner->GetGameObject().SendTriggerContact(*Find<engine::Collider>("Finish"));
    // The count also proves that the callback ran; without it the checks inside could be skipped
    // unnoticed.
    EXPECT_EQ(finishes, 1) << "a second contact with the line tells nothing";
}

// Behind and Aside share one spot a unit behind the runner and differ only in heading: Behind
// looks along +z at its back, Aside is turned 90 degrees and looks along +x.
TEST_F(RacerSignalsTest, APushStartsOnceAndAPunchIsHeardOnlyWhenItLands) {
    Load({{{"name", "Crate"},
           {"tag", "Pushable"},
           {"position", {0, 0.5, 1}},
           {"components", {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}, {{"type", "Pushable"}}}}},
          Racer("Runner", "Untagged", "TestRacer", {0, 0.5f, 0}),
          Racer("Behind", "Untagged", "TestRacer", {0, 0.5f, -1}),
          Racer("Aside", "Untagged", "TestRacer", {0, 0.5f, -1}, nlohmann::json::object(), 90.0f)});
    auto* runner = Find<TestRacer>("Runner");
    runner->OnLevelStart();
    std::vector<std::string> pushes;
    // "holding" shows that the pushing state is set before the signal goes out.
    runner->OnPushStartedEvent.Add([&](BaseCharacter& pusher, Pushable& crate) {
        pushes.push_back(pusher.GetGameObject().Name() + " " + crate.GetGameObject().Name() +
                         (pusher.IsPushing() ? " holding" : ""));
    });
    runner->GetGameObject().SendTriggerContact(*Find<engine::Collider>("Crate"));
    runner->GetGameObject().SendTriggerContact(*Find<engine::Collider>("Crate"));
    EXPECT_EQ(pushes, (std::vector<std::string>{"Runner Crate holding"}))
        << "once: it holds the crate already";

    std::vector<std::string> hits;
    runner->OnHitEvent.Add([&](BaseCharacter& struck, BaseCharacter& attacker) {
        hits.push_back(struck.GetGameObject().Name() + " by " + attacker.GetGameObject().Name() +
                       (struck.IsGettingHit() ? " reeling" : ""));
    });
    // This one goes first, while the runner is not yet reeling, so only the attacker's heading can
    // explain the missing hit.
    runner->ReceiveHitFromOther(*Find<TestRacer>("Aside"));   // faces away: no blow
    runner->ReceiveHitFromOther(*Find<TestRacer>("Behind"));  // faces the runner's back: a blow
    EXPECT_EQ(hits, (std::vector<std::string>{"Runner by Behind reeling"}));
}

// Tag and component must agree for a computer racer, and each mismatch below breaks one half of
// that.
TEST_F(RacerSignalsTest, RacerOfFindsTheRacerByTheTagAndAnythingTaggedPlayerStandsForTheRacesPlayer) {
    Load({PlayerRacer({0, 0.05f, 0}),
          Racer("Bot", "AI", "AI", {2, 0.05f, 0}),
          Racer("Untagged", "Untagged", "AI", {4, 0.05f, 0}),
          Racer("Mislabelled", "AI", "TestRacer", {6, 0.05f, 0}),
          {{"name", "Decoy"}, {"tag", "Player"}}});
    EXPECT_EQ(RacerOf(*harness.GetScene().Find("Player")), Find<Player>("Player"));
    EXPECT_EQ(RacerOf(*harness.GetScene().Find("Bot")), Find<AI>("Bot"));
    EXPECT_EQ(RacerOf(*harness.GetScene().Find("Untagged")), nullptr)
        << "a racer without its tag is no racer";
    EXPECT_EQ(RacerOf(*harness.GetScene().Find("Mislabelled")), nullptr)
        << "an AI tag needs a computer racer";
    // The decoy has no components, so the answer cannot come from the object itself.
    EXPECT_EQ(RacerOf(*harness.GetScene().Find("Decoy")), Find<Player>("Player"))
        << "a prop tagged Player reports the race's player, as the watcher's rays do";
    EXPECT_EQ(RacerOf(*harness.GetScene().Find("Camera")), nullptr);
}

// The probes start one unit above the racer and reach maxRayDistance: first along the heading, then, with
// the way ahead free, towards the finish line (at z = 30 in the scene).
TEST_F(RacerSignalsTest, AComputerRacersProbesAreDrawnWhileGizmosAreOn) {
    // Installed before the scene loads, so it is in place when OnLevelStart sends out the first
    // probes.
    engine::DebugDraw& draw = engine::DebugDraw::Install(harness.GetRuntime());
    // Turned 90 degrees, the bot faces +x while the finish lies along +z, which keeps the two
    // probes apart.
    Load({Racer("Bot", "AI", "AI", {3, 0, 0}, {{"maxRayDistance", 2.0}}, 90.0f)});
    auto* bot = Find<AI>("Bot");
    bot->OnLevelStart();
    const std::vector<engine::DebugLine> lines = draw.Shapes().lines;
    // Stops the test before lines[0] and lines[1] are read from a shorter list.
    ASSERT_EQ(lines.size(), 2u);
    const glm::vec3 origin{3, 1, 0};
    // From x = 3 to the line's middle at x = 0, z = 30, kept level. Scaled to 2 units, the second
    // probe ends near (2.80, 1, 1.99).
    const glm::vec3 towardsFinish = glm::normalize(glm::vec3(-3, 0, 30));
    for (const auto& line : lines)
        EXPECT_NEAR(glm::distance(line.from, origin), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(lines[0].to, origin + glm::vec3(2, 0, 0)), 0.0f, 1e-4f) << "along its facing";
    EXPECT_NEAR(glm::distance(lines[1].to, origin + towardsFinish * 2.0f), 0.0f, 1e-4f);
    EXPECT_NE(lines[0].color, engine::kDebugYellow) << "told apart from the watcher's rays";

    // The bot runs on for five steps with gizmos off; neither new lines nor those drawn before the
    // switch may remain.
    draw.SetGizmosEnabled(false);
    Steps(5);
    EXPECT_TRUE(draw.Shapes().lines.empty());
    EXPECT_TRUE(draw.LastFrame().lines.empty());
}

}  // namespace
}  // namespace game::testing
