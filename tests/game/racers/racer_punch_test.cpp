// Punches between racers: the attacker's facing decides whether a blow lands, a landed blow plays the
// punch and the hit reaction and knocks the victim back, racers in stone or past the finish take no part,
// and contacts reach the struck racer by the other collider's tag.

#include <gtest/gtest.h>

#include "game/racers/ai.h"
#include "game/racers/player.h"
#include "tests/game/racers/racer_scene.h"

namespace game::testing {
namespace {

class RacerPunchTest : public RacerScene {
protected:
    TestRacer* victim = nullptr;
    TestRacer* attacker = nullptr;

    void Make(glm::vec3 attackerAt, float attackerYaw,
              const nlohmann::json& attackerFields = nlohmann::json::object()) {
        Load({Racer("Victim", "Untagged", "TestRacer", {0, 0, 0}),
              Racer("Attacker", "Untagged", "TestRacer", attackerAt, attackerFields, attackerYaw)});
        victim = Find<TestRacer>("Victim");
        attacker = Find<TestRacer>("Attacker");
        victim->OnLevelStart();
        attacker->OnLevelStart();
    }
    engine::RigidBody& BodyOf(const BaseCharacter& racer) {
        return *racer.GetGameObject().GetComponent<engine::RigidBody>();
    }
    // Turns `racer` to stone by a verdict on a moving request, and stands it again.
    void Petrify(TestRacer& racer) {
        racer.request = {0, 0, 0.2f};
        Steps(1);
        racer.TurnIntoStone(0.3f);
        Steps(16);
        racer.request = {0, 0, 0};
        Steps(1);
        ASSERT_TRUE(racer.HasTurnedToStone());
    }
};

struct FacingCase {
    const char* name;
    glm::vec3 attackerAt;  // the victim stands at the origin
    float attackerYaw;
    float minPunchSight;
    bool lands;
};
void PrintTo(const FacingCase& facing, std::ostream* out) {
    *out << facing.name;
}

class RacerFacingTest : public RacerPunchTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(RacerFacingTest, ABlowLandsOnlyWhenTheAttackerFacesTheVictim) {
    const FacingCase& facing = GetParam();
    Make(facing.attackerAt, facing.attackerYaw, {{"minPunchSight", facing.minPunchSight}});
    victim->ReceiveHitFromOther(*attacker);
    EXPECT_EQ(victim->IsGettingHit(), facing.lands);
    EXPECT_EQ(attacker->IsRoutineRunning("PunchRoutine"), facing.lands);
    if (facing.lands) {
        EXPECT_EQ(Playing(*attacker), "Punch");
        EXPECT_EQ(FadingTo(*victim), "GetHit");
        // An impulse of 1.5 on a body of 1 kg, flat and away from the attacker.
        const glm::vec3 away = glm::normalize(engine::Flat(-facing.attackerAt));
        EXPECT_NEAR(glm::distance(BodyOf(*victim).Velocity(), away * 1.5f), 0.0f, 1e-4f);
    } else {
        EXPECT_EQ(Playing(*attacker), "Idle");
        EXPECT_EQ(FadingTo(*victim), "");
        EXPECT_EQ(BodyOf(*victim).Velocity(), glm::vec3(0.0f));
    }
    EXPECT_TRUE(haptics->Pulses().empty()) << "only the player's contacts are felt";
}

INSTANTIATE_TEST_SUITE_P(
    Facings, RacerFacingTest,
    ::testing::Values(FacingCase{"FaceToFace", {0, 0, -1}, 0.0f, 0.1f, true},
                      FacingCase{"FromTheSide", {0, 0, -1}, 90.0f, 0.1f, false},
                      FacingCase{"TurnedAway", {0, 0, -1}, 180.0f, 0.1f, false},
                      FacingCase{"AtTheSightBound", {-0.8f, 0, -0.6f}, 0.0f, 0.6f, false},
                      FacingCase{"JustInsideTheSight", {-0.8f, 0, -0.6f}, 0.0f, 0.59f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RacerPunchTest, TheHitReactionEndsHalfWayThroughItsClipInTheMatchingLocomotion) {
    Make({0, 0, -1}, 0.0f);
    victim->ReceiveHitFromOther(*attacker);
    // Running during the reaction: the racer moves, but its run fade waits for the reaction to end.
    victim->request = {1, 0, 0};
    Steps(5);
    EXPECT_TRUE(victim->IsMobile());
    EXPECT_NE(FadingTo(*victim), "Running");
    EXPECT_TRUE(victim->IsGettingHit());
    Steps(9);  // 0.28 s
    EXPECT_TRUE(victim->IsGettingHit());
    Steps(2);  // past half of the 0.6 s clip
    EXPECT_FALSE(victim->IsGettingHit());
    EXPECT_FALSE(victim->IsIdle());
    EXPECT_EQ(FadingTo(*victim), "Running");
}

TEST_F(RacerPunchTest, ThePunchHandsTheLocomotionBackHalfWayThroughItsClip) {
    Make({0, 0, -1}, 0.0f);
    attacker->request = {0, 0, 1};
    Steps(40);
    ASSERT_EQ(Playing(*attacker), "Running");
    victim->ReceiveHitFromOther(*attacker);
    Steps(11);  // 0.22 s of the 0.5 s clip: still punching while it runs on
    EXPECT_EQ(Playing(*attacker), "Punch");
    EXPECT_FALSE(attacker->IsIdle());
    Steps(3);  // past half of the clip: isIdle follows isMobile, and the next request fades into the run
    EXPECT_EQ(FadingTo(*attacker), "Running");
}

struct RefusalCase {
    const char* name;
    int32_t who;  // 0 victim in stone, 1 victim finished, 2 attacker in stone, 3 the racer itself
};
void PrintTo(const RefusalCase& refusal, std::ostream* out) {
    *out << refusal.name;
}

class RacerRefusedHitTest : public RacerPunchTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RacerRefusedHitTest, NoBlowIsStruckOrLanded) {
    Make({0, 0, -1}, 0.0f);
    BaseCharacter* from = attacker;
    switch (GetParam().who) {
        case 0:
            Petrify(*victim);
            break;
        case 1:
            victim->didFinish = true;
            break;
        case 2:
            Petrify(*attacker);
            break;
        case 3:
            from = victim;
            break;
    }
    const glm::vec3 velocity = BodyOf(*victim).Velocity();
    victim->ReceiveHitFromOther(*from);
    EXPECT_FALSE(victim->IsRoutineRunning("ReceiveHitRoutine"));
    EXPECT_FALSE(attacker->IsRoutineRunning("PunchRoutine"));
    EXPECT_FALSE(victim->IsRoutineRunning("PunchRoutine"));
    EXPECT_EQ(BodyOf(*victim).Velocity(), velocity);
}

INSTANTIATE_TEST_SUITE_P(Refusals, RacerRefusedHitTest,
                         ::testing::Values(RefusalCase{"VictimInStone", 0}, RefusalCase{"VictimFinished", 1},
                                           RefusalCase{"AttackerInStone", 2},
                                           RefusalCase{"ItsOwnContact", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RacerPunchTest, ThePlayerFeelsEveryContactItMakesLandedOrNot) {
    Load({Racer("Victim", "Untagged", "TestRacer", {0, 0, 0}), PlayerRacer({0, 0, -1})});
    victim = Find<TestRacer>("Victim");
    Player* player = Find<Player>("Player");
    victim->OnLevelStart();
    player->OnLevelStart();
    victim->ReceiveHitFromOther(*player);  // facing the victim: lands
    EXPECT_TRUE(victim->IsGettingHit());
    player->GetTransform().SetRotation(engine::QuaternionFromEuler({0, 180, 0}));
    victim->ReceiveHitFromOther(*player);  // turned away: no blow, still felt
    EXPECT_EQ(haptics->Pulses(), (std::vector<engine::HapticImpact>{engine::HapticImpact::Medium,
                                                                    engine::HapticImpact::Medium}));
    player->ReceiveHitFromOther(*victim);  // the player struck by another racer: not a pulse
    EXPECT_EQ(haptics->Pulses().size(), 2u);
}

TEST_F(RacerPunchTest, AContactReachesTheStruckRacerByTheOtherCollidersTag) {
    Load({Racer("Attacker", "Untagged", "TestRacer", {0, 0, -1}), PlayerRacer({0, 0, 0}),
          Racer("Rival", "AI", "AI", {0, 0, 0}), Racer("Bystander", "Untagged", "TestRacer", {0, 0, 0})});
    attacker = Find<TestRacer>("Attacker");
    Player* player = Find<Player>("Player");
    AI* rival = Find<AI>("Rival");
    TestRacer* bystander = Find<TestRacer>("Bystander");
    for (BaseCharacter* racer : std::vector<BaseCharacter*>{attacker, player, rival, bystander})
        racer->Initialize();
    engine::GameObject& self = attacker->GetGameObject();
    self.SendTriggerContact(*Find<engine::Collider>("Player"));
    EXPECT_TRUE(player->IsGettingHit());
    self.SendTriggerContact(*Find<engine::Collider>("Rival"));
    EXPECT_TRUE(rival->IsGettingHit());
    self.SendTriggerContact(*Find<engine::Collider>("Bystander"));
    EXPECT_FALSE(bystander->IsGettingHit()) << "an untagged collider is no racer to strike";
}

TEST_F(RacerPunchTest, TwoRacersRunningFaceToFaceBothLandTheirBlows) {
    // Both head for the finish line between them.
    Load({Racer("North", "AI", "AI", {0, 0.05f, 33}, nlohmann::json::object(), 180.0f),
          Racer("South", "AI", "AI", {0, 0.05f, 27})},
         {{"aiPlayers", {"North", "South"}}});
    AI* north = Find<AI>("North");
    AI* south = Find<AI>("South");
    north->OnLevelStart();
    south->OnLevelStart();
    bool wasNorthHit = false;
    bool wasSouthHit = false;
    bool didNorthPunch = false;
    bool didSouthPunch = false;
    for (int step = 0; step < 200 && !(wasNorthHit && wasSouthHit); ++step) {
        Steps(1);
        wasNorthHit = wasNorthHit || north->IsGettingHit();
        wasSouthHit = wasSouthHit || south->IsGettingHit();
        didNorthPunch = didNorthPunch || north->IsRoutineRunning("PunchRoutine");
        didSouthPunch = didSouthPunch || south->IsRoutineRunning("PunchRoutine");
    }
    EXPECT_TRUE(wasNorthHit && wasSouthHit);
    EXPECT_TRUE(didNorthPunch && didSouthPunch);
    EXPECT_GT(BodyOf(*north).Velocity().z, 0.5f) << "knocked back north";
    EXPECT_LT(BodyOf(*south).Velocity().z, -0.5f) << "knocked back south";
}

}  // namespace
}  // namespace game::testing
