// The camera's framing on the shipped scene: at phone sizes in portrait and in landscape, on the first and
// the longest level, standing, running and stopping, every part of the player's figure is drawn inside the
// screen and above every place the floating joystick can be drawn.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "app/screen_view.h"
#include "engine/core/scene.h"
#include "engine/core/settings_store.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/ui_test_input.h"
#include "engine/ui/joystick.h"
#include "game/flow/game_manager.h"
#include "game/racers/player.h"

namespace {

// Plays the shipped scene as on a phone: load, tap the start label, then measure where the figure
// is drawn. LoadAndStart has to succeed before Misses is asked, and the same size goes to the
// pointer and to the camera, since touches and projected points share the same pixels.
class FramedWorld {
    static bool Wire(engine::Harness& harness) {
        app::RegisterAllComponents(harness.Components());
        app::InstallSystems(harness.GetRuntime(), {.writesAnalyticsFile = false});
        return true;
    }

public:
    FramedWorld(glm::ivec2 screen, int32_t savedLevel) : size(screen) {
        pointer.SetScreenSize(glm::vec2(screen));
        harness.GetRuntime().Settings().SetInt("Level", savedLevel);
    }

    bool LoadAndStart() {
        if (!harness.LoadScene(harness.GetRuntime().AssetPath("scenes/main.json").value()))
            return false;
        engine::Camera* camera = harness.GetScene().FindFirst<engine::Camera>();
        if (camera == nullptr)
            return false;
        camera->SetScreenSize(size.x, size.y);
        harness.AdvanceSeconds(0.7f);
        // Finding the label on the screen means the tap lands wherever this size puts it; without
        // the label the start fails.
        const auto start = screen.FindLabel("TAP TO PLAY");
        if (!start)
            return false;
        pointer.Tap(start->Center());
        harness.AdvanceSeconds(1.5f);  // the rig settles behind the player
        return true;
    }

    // Every corner of every part of the player's figure drawn where it must be; one line per miss.
    std::vector<std::string> Misses() {
        std::vector<std::string> misses;
        const engine::Camera* camera = engine::Camera::Main();
        const game::Player* player = game::GameManager::Instance()->player.Get();
        // Asked of the player's own joystick: the stone pose hides it.
        const engine::Joystick* joystick = player != nullptr ? player->joystick.Get() : nullptr;
        // Reported as a miss, so a scene without these parts fails the test instead of returning
        // an empty list.
        if (camera == nullptr || joystick == nullptr || player == nullptr)
            return {"the scene lacks the main camera, the joystick or the player"};
        // Screen y grows upwards here, so the top edge of the reach is the lowest height allowed,
        // and the edge itself does not count.
        const float floor = joystick->ReachScreenRect().max.y;
        for (const engine::MeshRenderer* part :
             player->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
            const engine::Bounds bounds = part->WorldBounds();
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 low = bounds.Min();
                const glm::vec3 high = bounds.Max();
                // The three lowest bits of corner pick the low or high end on x, y and z: corner
                // 5, binary 101, is high x, low y and high z.
                const glm::vec3 point{(corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                                      (corner & 4) ? high.z : low.z};
                const glm::vec3 drawn = camera->WorldToScreenPoint(point);
                // A point behind the camera can still project to coordinates inside the screen, so
                // the depth must be positive too.
                const bool isShown = drawn.z > 0.0f && drawn.x >= 0.0f && drawn.x <= size.x &&
                                     drawn.y <= size.y && drawn.y > floor;
                if (!isShown) {
                    misses.push_back(part->GetGameObject().Name() + " at (" + std::to_string(drawn.x) + ", " +
                                     std::to_string(drawn.y) + "), the joystick reaching up to " +
                                     std::to_string(floor));
                }
            }
        }
        // Keeps the failure message short: with 24 misses it prints three of them and then "... 24
        // corners in all", the count being taken before the list is cut.
        if (misses.size() > 3) {
            const size_t count = misses.size();
            misses.resize(3);
            misses.push_back("... " + std::to_string(count) + " corners in all");
        }
        return misses;
    }

    glm::ivec2 size;
    engine::Harness harness{3};
    // Members are initialised in the order of declaration, so this flag exists to run Wire after
    // the harness is built and before the pointer and the screen view are made from it. Moving it
    // would change that order.
    bool isWired = Wire(harness);
    engine::UiTestInput pointer{harness};
    app::ScreenView screen{harness.GetRuntime()};
};

struct FramingCase {
    glm::ivec2 screen;
    int32_t savedLevel;  // 0: level 1; 4: level 5, the longest track
};

class CameraFraming : public ::testing::TestWithParam<FramingCase> {};

TEST_P(CameraFraming, ThePlayersWholeFigureIsDrawnAboveTheJoysticksReach) {
    FramedWorld world(GetParam().screen, GetParam().savedLevel);
    ASSERT_TRUE(world.LoadAndStart());
    EXPECT_EQ(world.Misses(), std::vector<std::string>{}) << "standing at the start";

    // A finger away from where the joystick idles, pushed forward: the rig falls behind the running racer.
    const glm::vec2 press{world.size.x * 0.3f, world.size.y * 0.45f};
    world.pointer.Down(press);
    // Sizes relative to the screen keep the gesture alike in each case. At 360 by 640 the finger
    // goes down at (108, 288) and is dragged 32 pixels up to (108, 320).
    world.pointer.DragTo(press + glm::vec2(0.0f, world.size.y * 0.05f));
    for (int check = 0; check < 8; ++check) {
        world.harness.AdvanceSeconds(0.25f);
        EXPECT_EQ(world.Misses(), std::vector<std::string>{}) << "running, check " << check;
    }
    world.pointer.Up(press);
    for (int check = 0; check < 4; ++check) {
        world.harness.AdvanceSeconds(0.25f);
        EXPECT_EQ(world.Misses(), std::vector<std::string>{}) << "stopping, check " << check;
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, CameraFraming,
                         ::testing::Values(FramingCase{{360, 640}, 0}, FramingCase{{540, 1170}, 0},
                                           FramingCase{{1080, 2340}, 0}, FramingCase{{1440, 3200}, 0},
                                           FramingCase{{1280, 720}, 0}, FramingCase{{360, 640}, 4},
                                           FramingCase{{1080, 2340}, 4}, FramingCase{{1280, 720}, 4}),
                         [](const ::testing::TestParamInfo<FramingCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ, so size and level are joined as in "360x640_level1";
                             // savedLevel counts from 0, hence the added 1.
                             return std::to_string(info.param.screen.x) + "x" +
                                    std::to_string(info.param.screen.y) + "_level" +
                                    std::to_string(info.param.savedLevel + 1);
                         });

}  // namespace
