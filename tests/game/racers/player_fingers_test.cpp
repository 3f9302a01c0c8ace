// The player's racer and the finger: the race start resets the joystick before anything else, a finger
// put down or lifted ends a knock-back, a finger put down while holding a crate fades to the push, and in
// stone every tap plays the break effect while the tap hint waits a fresh time before every jump.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "game/racers/player.h"
#include "game/racers/pushable.h"
#include "tests/game/racers/racer_scene.h"

namespace game::testing {
namespace {

// The joystick is held by a second finger, so that the first one is free to tap the screen.
constexpr int32_t kStickFinger = 1;

class PlayerFingersTest : public RacerScene {
protected:
    Player* player = nullptr;
    engine::Joystick* joystick = nullptr;

    // The player at the origin facing +z on the ground, a test racer ("Bully") behind it facing its way
    // and out of reach of its trigger, a crate 1.2 ahead and a burst effect for the break-free taps. The
    // race is not started.
    void Make(const nlohmann::json& fields = nlohmann::json::object()) {
        nlohmann::json wired = {{"stoneBreakParticle", "Burst"},
                                {"animationDelay", {{"min", 0.1}, {"max", 0.2}}}};
        wired.update(fields);
        Load({{{"name", "Ground"},
               {"position", {0, -0.5, 0}},
               {"components", {{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}}}},
              {{"name", "Crate"},
               {"tag", "Pushable"},
               {"position", {0, 0.5f, 1.2f}},
               {"components", {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}, {{"type", "Pushable"}}}}},
              // A burst of five long-lived particles per play, over before the next frame.
              {{"name", "Burst"},
               {"components",
                {{{"type", "ParticleSystem"},
                  {"isPlayingOnActivate", false},
                  {"isLooping", false},
                  {"duration", 0.001},
                  {"rateOverTime", 0},
                  {"startLifetime", 100},
                  {"bursts", {{{"time", 0}, {"count", 5}}}}}}}},
              Racer("Bully", "AI", "TestRacer", {0, 0.05f, -3.0f}),
              PlayerRacer({0, 0.05f, 0}, wired)});
        player = Find<Player>("Player");
        joystick = Find<engine::Joystick>("Canvas/Joystick");
        Steps(1);  // the start-up: screen limits
    }
    void Start() { player->OnLevelStart(); }

    void Hold(glm::vec2 offset) {
        pointer->Down(kJoystickCentre, kStickFinger);
        if (offset != glm::vec2(0.0f))
            pointer->DragTo(kJoystickCentre + offset, 1, kStickFinger);
    }
    engine::RigidBody& PlayerBody() { return *player->GetGameObject().GetComponent<engine::RigidBody>(); }

    void RunIntoStone() {
        Hold({0, -80});  // away from the crate
        player->TurnIntoStone(0.3f);
        for (int step = 0; step < 30 && !player->HasTurnedToStone(); ++step)
            Steps(1);
        ASSERT_TRUE(player->HasTurnedToStone());
        pointer->Up(kJoystickCentre, kStickFinger);
    }
};

TEST_F(PlayerFingersTest, TheRaceStartResetsTheJoystickBeforeTheRacerStartsOrListens) {
    Make();
    // A finger already on the stick while TAP TO PLAY shows; the racer is not listening yet.
    Hold({0, 80});
    ASSERT_GT(joystick->Vertical(), 0.5f);
    player->didFinish = true;  // left from the last race: the racer's own start clears it

    struct Seen {
        bool isMoving;
        bool didFinish;
        bool hasInput;
    };
    std::vector<Seen> seen;
    const engine::ListenerToken token = joystick->OnPointerUpEvent.Add([&] {
        seen.push_back({player->IsRoutineRunning("MovementRoutine"), player->didFinish, player->HasInput()});
    });
    Start();
    joystick->OnPointerUpEvent.Remove(token);

    ASSERT_EQ(seen.size(), 1u) << "one reset, and the racer was not listening yet";
    EXPECT_FALSE(seen[0].isMoving) << "the reset comes before the movement routine starts";
    EXPECT_TRUE(seen[0].didFinish) << "the reset comes before the racer's own start";
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.0f);
    EXPECT_FLOAT_EQ(joystick->Vertical(), 0.0f);
    EXPECT_FALSE(player->didFinish);
    EXPECT_TRUE(player->IsRoutineRunning("MovementRoutine"));

    // The finger still resting there is no touch of this race: the racer stands.
    const glm::vec3 at = PositionOf(*player);
    Steps(10);
    EXPECT_FALSE(player->HasInput());
    EXPECT_FALSE(player->IsMobile());
    EXPECT_NEAR(glm::distance(PositionOf(*player), at), 0.0f, 1e-4f);
}

struct KnockCase {
    const char* name;
    bool isHeldBeforeTheBlow;  // then the finger is lifted; otherwise it is put down
};

void PrintTo(const KnockCase& knockCase, std::ostream* out) {
    *out << knockCase.name;
}

class PlayerKnockBackTest : public PlayerFingersTest, public ::testing::WithParamInterface<KnockCase> {};

TEST_P(PlayerKnockBackTest, TheFingerEndsTheKnockBack) {
    Make();
    Start();
    if (GetParam().isHeldBeforeTheBlow)
        Hold({0, 0});  // on the stick without a drag: standing
    player->ReceiveHitFromOther(*Find<TestRacer>("Bully"));
    Steps(1);
    ASSERT_GT(glm::length(PlayerBody().Velocity()), 0.5f) << "the blow knocked the racer forward";

    if (GetParam().isHeldBeforeTheBlow)
        pointer->Up(kJoystickCentre, kStickFinger);
    else
        Hold({0, 0});
    EXPECT_EQ(PlayerBody().Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(PlayerBody().AngularVelocity(), glm::vec3(0.0f));
    const glm::vec3 at = PositionOf(*player);
    Steps(5);
    EXPECT_NEAR(glm::distance(PositionOf(*player), at), 0.0f, 1e-3f) << "no drift after the stop";
}

INSTANTIATE_TEST_SUITE_P(Fingers, PlayerKnockBackTest,
                         ::testing::Values(KnockCase{"PutDown", false}, KnockCase{"Lifted", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFingersTest, AFingerPutDownWhileHoldingACrateFadesToThePushNotTheIdle) {
    Make();
    Start();
    player->GetGameObject().SendTriggerContact(*Find<engine::Collider>("Crate"));
    ASSERT_TRUE(player->IsPushing());
    Steps(40);  // the fade to the push has ended
    ASSERT_EQ(FadingTo(*player), "");
    ASSERT_EQ(Playing(*player), "Pushing");

    Hold({0, 0});
    EXPECT_EQ(FadingTo(*player), "Pushing");
    EXPECT_NEAR(FadeFraction(*player), 0.1f, 1e-4f);
    EXPECT_TRUE(player->IsPushing());
}

TEST_F(PlayerFingersTest, EveryTapInStonePlaysTheBreakEffect) {
    Make();
    Start();
    RunIntoStone();
    auto* burst = Find<engine::ParticleSystem>("Burst");
    ASSERT_EQ(burst->ParticleCount(), 0);
    for (int tap = 1; tap <= 10; ++tap) {
        pointer->Tap(kElsewhere);
        Steps(1);
        EXPECT_EQ(burst->ParticleCount(), 5 * tap) << "tap " << tap;
    }
    EXPECT_FALSE(player->HasTurnedToStone());
    Steps(10);
    EXPECT_EQ(burst->ParticleCount(), 50) << "no tap, no burst";
}

TEST_F(PlayerFingersTest, TheTapHintWaitsAFreshlyDrawnTimeBeforeEveryJump) {
    // From 0.06 s to 0.5 s: three to twenty-five frames of 0.02 s.
    Make({{"animationDelay", {{"min", 0.06}, {"max", 0.5}}}});
    Start();
    RunIntoStone();
    auto* hint = Find<engine::RectTransform>("Canvas/TapHint");
    std::vector<int> jumpFrames;
    glm::vec2 last = hint->anchoredPosition;
    for (int frame = 1; frame <= 500; ++frame) {
        Steps(1);
        if (hint->anchoredPosition != last)
            jumpFrames.push_back(frame);
        last = hint->anchoredPosition;
    }
    ASSERT_GE(jumpFrames.size(), 12u);
    std::set<int> waits;
    for (size_t i = 1; i < jumpFrames.size(); ++i) {
        const int wait = jumpFrames[i] - jumpFrames[i - 1];
        EXPECT_GE(wait, 3) << "jump " << i;
        EXPECT_LE(wait, 26) << "jump " << i;
        waits.insert(wait);
    }
    EXPECT_GE(waits.size(), 5u) << "one time drawn once would give the same wait every jump";
    EXPECT_TRUE(player->HasTurnedToStone()) << "nobody tapped";
}

}  // namespace
}  // namespace game::testing
