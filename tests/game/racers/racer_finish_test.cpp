// The finish and the end of the race: what crossing the line does (once), the reactions when the race is
// decided, the crown, and the stone look switching every listed renderer.

#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "game/flow/game_manager.h"
#include "tests/game/racers/racer_scene.h"

namespace game::testing {
namespace {

// Checks what remains of a TestRacer after it crosses the finish or the race is decided: its
// collider, routines, materials, pose and its entry in the GameManager's finishedCharacters. Make
// builds the runner with two drawn parts, a crown and a finish trigger ahead, then starts the
// level. Some tests run the racer over the line, others send the trigger contact by hand to see
// its effect without a physics step. Look turns a renderer's materials into names, so that the
// stone and the default look can be compared slot by slot.
class RacerFinishTest : public RacerScene {
protected:
    TestRacer* runner = nullptr;

    // A runner with a crown and two drawn parts (a two-slot body and a head), and a finish trigger ahead.
    void Make(const nlohmann::json& extraEntries = nlohmann::json::array()) {
        nlohmann::json entries = {
            {{"renderer", "Runner/Body"},
             {"defaultMaterials", {"ground", "default"}},
             {"stoneMaterials", {"stone", "stone"}}},
            {{"renderer", "Runner/Head"}, {"defaultMaterials", {"ground"}}, {"stoneMaterials", {"stone"}}}};
        // Extra entries go behind the two valid ones, so a test can add a faulty entry and still
        // see Body and Head switched.
        for (const auto& entry : extraEntries)
            entries.push_back(entry);
        nlohmann::json racer = Racer("Runner", "Untagged", "TestRacer", {0, 0.05f, 0},
                                     {{"crownObject", "Runner/Crown"}, {"meshMaterialData", entries}});
        // The names have to match the Runner/... paths used in the entries and in crownObject. The
        // crown starts inactive, so showing it is a real change.
        racer["children"] = {
            {{"name", "Body"},
             {"components", {{{"type", "MeshRenderer"}, {"materials", {"ground", "default"}}}}}},
            {{"name", "Head"}, {"components", {{{"type", "MeshRenderer"}, {"materials", {"ground"}}}}}},
            {{"name", "Crown"}, {"active", false}}};
        Load({racer,
              {{"name", "Finish"},
               {"tag", "Finish"},
               {"position", {0, 1, 2}},
               {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {6, 2, 0.5}}}}}}});
        runner = Find<TestRacer>("Runner");
        runner->OnLevelStart();
    }
    // Gives one name per material slot, in slot order, with "none" for an empty slot. A body with
    // two slots therefore has to match in both.
    std::vector<std::string> Look(std::string_view part) {
        std::vector<std::string> names;
        for (const auto& material : Find<engine::MeshRenderer>(part)->SharedMaterials())
            names.push_back(material != nullptr ? material->AssetName() : "none");
        return names;
    }
    GameManager& Race() { return *Find<GameManager>("Managers"); }
};

TEST_F(RacerFinishTest, CrossingTheLineStopsTheRacerRestoresItsLookAndReportsItOnce) {
    Make();
    // The stone look goes on first. Without it the racer would already wear its default materials,
    // and the check after the finish could not tell whether they were restored.
    runner->SetStoneMaterials();
    runner->GetTransform().SetRotation(engine::QuaternionFromEuler({0, 30, 0}));
    runner->request = {0, 0, 1};
    // The trigger's near face is at z = 2 - 0.25 = 1.75. At 0.02 per step, 120 steps cover 2.4,
    // enough to reach it, and the cap ends the loop if the contact never comes.
    for (int step = 0; step < 120 && !runner->didFinish; ++step)
        Steps(1);
    ASSERT_TRUE(runner->didFinish);
    EXPECT_FALSE(runner->triggerCollider->Enabled());
    // A finish is the race's news, not a log line: nothing lands on the player's standard error.
    EXPECT_FALSE(log.Contains("Runner"));
    EXPECT_FALSE(runner->IsRoutineRunning("MovementRoutine"));
    EXPECT_EQ(FadingTo(*runner), "Idle");
    EXPECT_EQ(Look("Runner/Body"), (std::vector<std::string>{"ground", "default"}));
    EXPECT_EQ(Look("Runner/Head"), (std::vector<std::string>{"ground"}));
    ASSERT_EQ(Race().finishedCharacters.size(), 1u);
    EXPECT_EQ(Race().finishedCharacters[0].Get(), runner);

    const glm::vec3 at = PositionOf(*runner);
    // The request is still one unit forward during these steps. A movement routine that had
    // survived the finish would carry the racer 0.4 further.
    Steps(20);
    EXPECT_NEAR(glm::distance(PositionOf(*runner), at), 0.0f, 1e-4f) << "stopped, not drifting on";
    EXPECT_NEAR(runner->GetTransform().EulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(runner->GetTransform().EulerAngles().z, 0.0f, 1e-3f);

    // A second contact with the line changes nothing.
    runner->GetGameObject().SendTriggerContact(*Find<engine::Collider>("Finish"));
    // The contact was sent straight to the object, past the disabled collider, so the racer itself
    // has to ignore it. Otherwise it would be listed twice.
    EXPECT_EQ(Race().finishedCharacters.size(), 1u);
    EXPECT_FALSE(log.Contains("Runner"));
}

TEST_F(RacerFinishTest, TheFinishTurnsATiltedRacerUprightKeepingItsHeading) {
    Make();
    runner->GetTransform().SetRotation(engine::QuaternionFromEuler({12, 40, -7}));
    // Sent by hand and read back with no step in between: the racer has to be upright as soon as
    // the contact is handled.
    runner->GetGameObject().SendTriggerContact(*Find<engine::Collider>("Finish"));
    const glm::vec3 angles = runner->GetTransform().EulerAngles();
    EXPECT_NEAR(angles.x, 0.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 0.0f, 1e-3f);
    // The expected heading is read back from the same tilted rotation instead of being written as
    // 40, so both sides pass through the same conversion to Euler angles.
    EXPECT_NEAR(angles.y, engine::EulerFromQuaternion(engine::QuaternionFromEuler({12, 40, -7})).y, 1e-3f);
}

TEST_F(RacerFinishTest, TheStoneLookSwitchesEveryListedRendererAndAMissingOneIsReported) {
    // This entry names no renderer. It must be reported without keeping the other two from
    // switching.
    Make({{{"defaultMaterials", {"ground"}}, {"stoneMaterials", {"stone"}}}});
    runner->SetStoneMaterials();
    EXPECT_EQ(Look("Runner/Body"), (std::vector<std::string>{"stone", "stone"}));
    EXPECT_EQ(Look("Runner/Head"), (std::vector<std::string>{"stone"}));
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"MeshMaterialData: no renderer to put the stone materials on"}));
    runner->SetDefaultMaterials();
    EXPECT_EQ(Look("Runner/Body"), (std::vector<std::string>{"ground", "default"}));
    EXPECT_EQ(Look("Runner/Head"), (std::vector<std::string>{"ground"}));
    // One error for each switch: the first came with the stone materials, the second with the
    // default ones.
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(RacerFinishTest, TheCrownShowsAndHides) {
    Make();
    engine::GameObject* crown = harness.GetScene().Find("Runner/Crown");
    runner->SetCrownVisibility(true);
    EXPECT_TRUE(crown->ActiveSelf());
    runner->SetCrownVisibility(false);
    EXPECT_FALSE(crown->ActiveSelf());
}

TEST_F(RacerFinishTest, TheEndOfTheRaceStopsEveryRoutineAndReactsAtOnce) {
    Make();
    // A length of 0.2 is above the 0.1 that counts as a move, so the racer is running when the
    // report comes, and slow enough to stay well short of the finish.
    runner->request = {0, 0, 0.2f};
    Steps(1);
    runner->TurnIntoStone(0.3f);
    int reactions = 0;
    runner->OnLevelComplete([&reactions] { ++reactions; });
    // No step lies between the call and this check. This racer reacts inside OnLevelComplete,
    // unlike the Player, which turns to the camera first.
    EXPECT_EQ(reactions, 1);
    EXPECT_FALSE(runner->IsRoutineRunning("MovementRoutine"));
    EXPECT_FALSE(runner->IsRoutineRunning("StoneDetectionRoutine"));
    // Thirty steps are 0.6 s, past the 0.3 s after which the verdict would have fallen.
    Steps(30);
    EXPECT_FALSE(runner->HasTurnedToStone()) << "the pending verdict went with the race";
    runner->OnLevelComplete();  // without a reaction
}

TEST_F(RacerFinishTest, CheersAndSlumpsButAStoneRacerKeepsItsPose) {
    Make();
    runner->PlayHappyAnimation();
    EXPECT_EQ(Playing(*runner), "Cheering");
    runner->PlaySadAnimation();
    EXPECT_EQ(Playing(*runner), "SadIdle");

    runner->request = {0, 0, 0.2f};
    Steps(1);
    runner->TurnIntoStone(0.3f);
    // Forty steps are 0.8 s, time for the verdict at 0.3 s and for the fade into the pose, so that
    // StonePose is the playing state when the sad animation is asked for.
    Steps(40);
    ASSERT_TRUE(runner->HasTurnedToStone());
    ASSERT_EQ(Playing(*runner), "StonePose");
    runner->PlaySadAnimation();
    EXPECT_EQ(Playing(*runner), "StonePose");
}

}  // namespace
}  // namespace game::testing
