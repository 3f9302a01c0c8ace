// The two smallest dressing components: a warning kept upright while its parent turns, and the editor's
// distance report to the player's racer.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/debug_draw.h"
#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene_file.h"
#include "game/flow/game_manager.h"
#include "game/flow/register_flow_components.h"
#include "game/racers/player.h"
#include "game/racers/register_racers_components.h"
#include "tools/distance_test.h"
#include "tools/register_level_dressing_components.h"
#include "tools/warning_straightener.h"

namespace tools {
namespace {

// The race manager and the player's racer that the distance aid reads.
void RegisterRaceComponents(engine::ComponentRegistry& registry) {
    // The scenes below name GameManager and Player by type, so both sets must be registered before
    // a scene is loaded.
    game::RegisterFlowComponents(registry);
    game::RegisterRacersComponents(registry);
}

TEST(WarningStraightenerTest, KeepsTheWorldOrientationWhileThePositionFollowsTheParent) {
    engine::Harness harness;
    RegisterLevelDressingComponents(harness.Components());
    ASSERT_TRUE(harness.LoadSceneText(R"({ "objects": [ { "name": "Watcher", "position": [5, 0, 0],
        "children": [ { "name": "Warning", "position": [0, 3, 1], "rotation": [0, 20, 0],
                        "components": [ { "type": "WarningStraightener" } ] } ] } ] })"));
    engine::Transform& watcher = harness.GetScene().Find("Watcher")->GetTransform();
    engine::Transform& warning = harness.GetScene().Find("Watcher/Warning")->GetTransform();
    for (float yaw : {0.0f, 90.0f, 135.0f, -60.0f}) {
        SCOPED_TRACE(yaw);
        // The pitch of 10 degrees tilts the watcher as well as turning it, so the warning has to
        // cancel more than yaw.
        watcher.SetRotation(engine::QuaternionFromEuler({10.0f, yaw, 0.0f}));
        harness.Advance();
        // The dot product with the identity is the cosine of half the remaining angle, and abs is
        // needed because q and -q are the same rotation. The warning's authored yaw of 20 degrees
        // must go too: left in, it would give cos 10°, about 0.985, far outside the tolerance.
        EXPECT_NEAR(std::abs(glm::dot(warning.Rotation(), glm::quat{1, 0, 0, 0})), 1.0f, 1e-5f);
        // Only the rotation is held. The local offset (0, 3, 1) still goes through the watcher's
        // transform, so the warning swings round with it.
        EXPECT_NEAR(glm::distance(warning.Position(), watcher.TransformPoint({0, 3, 1})), 0.0f, 1e-4f);
    }
}

// An editor runtime with debug shapes, a racer and a sign 3, 4 apart.
class DistanceTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        options.dataDirectory = harness.DataDirectory();
        // The editor flag is why the fixture builds a runtime of its own instead of using the
        // harness's.
        options.isEditor = true;
        editor = std::make_unique<engine::Runtime>(options);
        draw = &engine::DebugDraw::Install(*editor);
        RegisterLevelDressingComponents(editor->Components());
        RegisterRaceComponents(editor->Components());
        const auto document = nlohmann::json::parse(R"({ "objects": [
            { "name": "Sign", "position": [1, 0, 1], "components": [ { "type": "DistanceTest" } ] },
            { "name": "PlayerRacer", "position": [4, 0, 5], "components": [ { "type": "Player" } ] },
            { "name": "Managers", "components": [ { "type": "GameManager" } ] } ] })");
        ASSERT_TRUE(engine::SceneFile::LoadDocument(*editor, document, "editor scene"));
        player = &editor->GetScene().Find("PlayerRacer")->GetTransform();
        manager = editor->GetScene().Find("Managers")->GetComponent<game::GameManager>();
        // The scene text does not link the manager to the racer, so this must happen before the
        // first frame for a distance to be logged.
        SetPlayer(player);
    }
    // Points the race manager's player at the racer on `transform`'s object (none for null).
    void SetPlayer(engine::Transform* transform) {
        // The object must already carry a Player component, which is why a later test adds one to
        // Sign before passing it in.
        manager->player.Reset(transform != nullptr ? transform->GetGameObject().GetComponent<game::Player>()
                                                   : nullptr);
    }

    // Declared before editor, so it is destroyed after it and the data folder outlasts the runtime
    // that uses it.
    engine::Harness harness;  // for its data folder
    engine::RuntimeOptions options;
    std::unique_ptr<engine::Runtime> editor;
    // This pointer and the two below refer to objects inside editor and own nothing.
    engine::DebugDraw* draw = nullptr;
    engine::Transform* player = nullptr;
    game::GameManager* manager = nullptr;
};

TEST_F(DistanceTestTest, LogsTheDistanceToThePlayerEveryFrameTheEditorDrawsShapes) {
    // Capture starts after SetUp, so messages from loading the scene are not counted.
    engine::LogCapture log;
    // From (1, 0, 1) to (4, 0, 5) is 3 along x and 4 along z, so 5. After the move only z differs,
    // by 2.5. Each frame adds one line, and whole numbers are printed without decimals.
    editor->Frame();
    player->SetPosition({1, 0, 3.5f});
    editor->Frame();
    EXPECT_EQ(log.Lines(), (std::vector<engine::LogLine>{
                               {engine::LogLevel::Info, "Distance Between Sign and PlayerRacer is 5"},
                               {engine::LogLevel::Info, "Distance Between Sign and PlayerRacer is 2.5"}}));
}

TEST_F(DistanceTestTest, WritesNothingWithoutAPlayerOrWithGizmosOff) {
    engine::LogCapture log;
    SetPlayer(nullptr);
    editor->Frame();
    SetPlayer(player);
    // The manager was linked to this racer just before, so the next frame meets a reference whose
    // target is gone, not one that was never set. The player pointer must not be used after this.
    editor->GetScene().DestroyImmediate(&player->GetGameObject());
    editor->Frame();

    engine::Transform* sign = &editor->GetScene().Find("Sign")->GetTransform();
    sign->GetGameObject().AddComponent<game::Player>();
    SetPlayer(sign);
    // A live player is linked again by now, so the silence of the next frame is due to the gizmo
    // switch alone.
    draw->SetGizmosEnabled(false);
    editor->Frame();
    // Covers three frames: no player, a destroyed player, and gizmos off.
    EXPECT_TRUE(log.Lines().empty());
    draw->SetGizmosEnabled(true);
    editor->Frame();
    // The same setup logs as soon as gizmos are back on, which shows that the silence was not a
    // broken scene. Sign is its own player here, so the distance is 0.
    EXPECT_EQ(log.Infos(), std::vector<std::string>{"Distance Between Sign and Sign is 0"});
}

TEST(DistanceTestShipped, WritesNothingOutsideTheEditor) {
    engine::Harness harness;
    // Debug drawing is installed and the player is linked below, as in the editor tests, which
    // leaves the runtime not being an editor as the reason for the empty log.
    engine::DebugDraw::Install(harness.GetRuntime());
    RegisterLevelDressingComponents(harness.Components());
    RegisterRaceComponents(harness.Components());
    ASSERT_TRUE(harness.LoadSceneText(R"({ "objects": [
        { "name": "Sign", "components": [ { "type": "DistanceTest" } ] },
        { "name": "PlayerRacer", "position": [0, 0, 2], "components": [ { "type": "Player" } ] },
        { "name": "Managers", "components": [ { "type": "GameManager" } ] } ] })"));
    harness.Find<game::GameManager>("Managers")->player.Reset(harness.Find<game::Player>("PlayerRacer"));
    engine::LogCapture log;
    harness.Advance(2);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace tools
