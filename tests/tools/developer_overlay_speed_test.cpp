// The debug overlay's speed row while the player plays: the player's speed over the ground in world units
// per second of game time, whichever way it runs, and 0 as soon as it stands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_extensions/debug/gui_debugger.h"
#include "core_extensions/debug/register_debug_components.h"
#include "engine/core/math.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/joystick.h"
#include "engine/ui/recording_gui.h"
#include "game/racers/player.h"
#include "tests/game/racers/racer_scene.h"
#include "tools/developer_overlay.h"
#include "tools/developer_tools.h"
#include "tools/register_debug_tool_components.h"

namespace game::testing {
namespace {

constexpr int32_t kStickFinger = 1;
// The overlay's square sits in the top-right corner of the 1000 x 2000 screen.
constexpr glm::vec2 kOverlaySquare{980.0f, 20.0f};

struct SpeedCase {
    const char* name;
    float cameraYaw;
    // Where the finger drags the joystick from its centre; (0, 0): held without a drag; lifted: let go.
    glm::vec2 drag;
    bool isLifted;
    // One step of 0.02 per physics step of 0.02 s.
    float speed;
};

void PrintTo(const SpeedCase& speedCase, std::ostream* out) {
    *out << speedCase.name;
}

class OverlaySpeedTest : public RacerScene, public ::testing::WithParamInterface<SpeedCase> {
protected:
    engine::RecordingGui* gui = nullptr;

    OverlaySpeedTest() {
        CoreExtensions::RegisterDebugComponents(harness.Components());
        tools::RegisterDebugToolComponents(harness.Components());
        // The overlay and its rows are a developer's run.
        tools::DeveloperTools::Enable(harness.GetRuntime());
        gui =
            &engine::GuiHost::Install(harness.GetRuntime()).Use<engine::RecordingGui>(glm::vec2(1000, 2000));
    }

    // The text beside the caption "Speed" in the last GUI pass.
    std::string SpeedRow() {
        gui->RunPass(harness.GetRuntime());
        const std::vector<std::string> texts = gui->LabelTexts();
        for (size_t i = 0; i + 1 < texts.size(); ++i) {
            if (texts[i] == "Speed")
                return texts[i + 1];
        }
        return "no speed row";
    }
};

TEST_P(OverlaySpeedTest, TheSpeedRowShowsThePlayersGroundSpeed) {
    Load({PlayerRacer({0, 0.05f, 0}),
          {{"name", "Debug"}, {"components", {{{"type", "GUIDebugger"}}, {{"type", "DeveloperOverlay"}}}}}});
    auto* player = Find<Player>("Player");
    auto* overlay = Find<tools::DeveloperOverlay>("Debug");
    harness.GetScene().Find("Camera")->GetTransform().SetRotation(
        engine::QuaternionFromEuler({0, GetParam().cameraYaw, 0}));
    Steps(1);
    player->OnLevelStart();
    gui->PressAt(kOverlaySquare);
    gui->RunPass(harness.GetRuntime());
    ASSERT_TRUE(Find<CoreExtensions::GUIDebugger>("Debug")->IsOpened());

    pointer->Down(kJoystickCentre, kStickFinger);
    if (GetParam().drag != glm::vec2(0.0f))
        pointer->DragTo(kJoystickCentre + GetParam().drag, 1, kStickFinger);
    Steps(5);
    if (GetParam().isLifted) {
        pointer->Up(kJoystickCentre + GetParam().drag, kStickFinger);
        Steps(2);
    }
    for (int frame = 0; frame < 10; ++frame) {
        Steps(1);
        SCOPED_TRACE(frame);
        EXPECT_NEAR(overlay->PlayerSpeed(), GetParam().speed, 1e-3f);
        EXPECT_NEAR(std::stof(SpeedRow()), GetParam().speed, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Players, OverlaySpeedTest,
    ::testing::Values(SpeedCase{"RunningDownTheTrack", 0.0f, {0, 80}, false, 1.0f},
                      SpeedCase{"RunningSidewaysUnderATurnedCamera", 90.0f, {0, 80}, false, 1.0f},
                      SpeedCase{"RunningAslant", 0.0f, {60, 60}, false, 1.0f},
                      SpeedCase{"HeldWithoutADrag", 0.0f, {0, 0}, false, 0.0f},
                      SpeedCase{"LiftedAfterRunning", 0.0f, {0, 80}, true, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
