// Every panel of the shipped scene laid out on a small phone, a tall phone and a landscape window: what
// shows of it lies inside the screen and no two of its pictures or labels cover each other (a label on
// its own button, a handle on its own stick are one element). The end screens leave the cheering racer
// in view, and the break-free ring leaves the watcher in view.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "app/screen_view.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "engine/testing/ui_test_input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_object.h"
#include "game/racers/ai.h"
#include "game/racers/player.h"
#include "game/watcher/looker.h"
#include "tools/debug_manager.h"
#include "tools/developer_tools.h"

namespace {

struct Shown {  // an element on the screen, by its path under the scene's roots
    std::string path;
    engine::UiRect rect;
};

std::string PathOf(const engine::Transform& transform) {
    std::string path = transform.GetGameObject().Name();
    for (const engine::Transform* up = transform.Parent(); up != nullptr; up = up->Parent())
        path = up->GetGameObject().Name() + "/" + path;
    return path;
}

bool Covers(const engine::UiRect& outer, const engine::UiRect& inner, float slack = 0.5f) {
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max.x <= outer.max.x + slack && inner.max.y <= outer.max.y + slack;
}

bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool IsAncestor(const std::string& above, const std::string& below) {
    return below.size() > above.size() && below.compare(0, above.size() + 1, above + "/") == 0;
}

// One element holds the other, or both are parts of one shown widget (the ring's fill and the hand on it).
bool ArePartsOfOne(const std::vector<Shown>& shown, const std::string& a, const std::string& b) {
    if (IsAncestor(a, b) || IsAncestor(b, a))
        return true;
    for (const auto& widget : shown) {
        if (IsAncestor(widget.path, a) && IsAncestor(widget.path, b))
            return true;
    }
    return false;
}

std::string Describe(const Shown& element) {
    const auto& r = element.rect;
    return element.path + " [" + std::to_string(int(r.min.x)) + "," + std::to_string(int(r.min.y)) + " - " +
           std::to_string(int(r.max.x)) + "," + std::to_string(int(r.max.y)) + "]";
}

class PanelScreen {
    static bool Wire(engine::Harness& harness, bool isDeveloper) {
        if (isDeveloper)
            tools::DeveloperTools::Enable(harness.GetRuntime());
        app::RegisterAllComponents(harness.Components());
        app::InstallSystems(harness.GetRuntime(), {.writesAnalyticsFile = false});
        return true;
    }

public:
    PanelScreen(glm::vec2 pixels, bool isDeveloper) : isWired(Wire(harness, isDeveloper)), size(pixels) {
        pointer.SetScreenSize(pixels);
    }

    bool LoadAndSettle() {
        if (!harness.LoadScene(harness.GetRuntime().AssetPath("scenes/main.json").value()))
            return false;
        if (engine::Camera* camera = harness.Find<engine::Camera>("CameraRig/Camera"))
            camera->SetScreenSize(static_cast<int32_t>(size.x), static_cast<int32_t>(size.y));
        harness.AdvanceSeconds(0.7f);
        return true;
    }
    void TapToPlay() {
        auto label = screen.FindLabel("TAP TO PLAY");
        ASSERT_TRUE(label);
        pointer.Tap(label->Center());
        harness.Advance(2);
    }
    void Cross(game::BaseCharacter& racer, float x) {
        const glm::vec3 at{x, 0.0f, Level().finishLine->Position().z};
        auto* body = racer.GetGameObject().GetComponent<engine::RigidBody>();
        body->SetPosition(at);
        body->MovePosition(at);
        harness.Advance(2);
    }
    game::LevelObject& Level() { return *game::LevelManager::Instance()->currentLevel; }
    game::Player& Player() { return *harness.Find<game::Player>("Player"); }

    // Pictures and labels that show now: switched on down their hierarchy, not fully clear, and not a
    // backdrop over the whole screen.
    std::vector<Shown> ShownElements() {
        std::vector<Shown> shown;
        const engine::UiRect screenRect{glm::vec2(0.0f), size};
        harness.GetScene().ForEachFound<engine::Graphic>([&](const engine::Graphic& graphic) {
            if (!graphic.IsActiveAndEnabled() || graphic.color.w <= 0.0f)
                return;
            const engine::UiRect rect = graphic.ScreenRect();
            if (Covers(rect, screenRect))
                return;
            if (const auto* label = dynamic_cast<const engine::Text*>(&graphic); label && label->VisibleText().empty())
                return;
            shown.push_back({PathOf(graphic.GetTransform()), rect});
        });
        return shown;
    }

    // Where a figure shows on the screen: the box around its parts' projected positions, widened by a
    // fiftieth of the screen's height for the parts' own thickness.
    engine::UiRect FigureOnScreen(const engine::Transform& figure) {
        const float margin = size.y * 0.02f;
        const engine::Camera* camera = harness.Find<engine::Camera>("CameraRig/Camera");
        engine::UiRect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
        std::vector<const engine::Transform*> parts{&figure};
        for (size_t i = 0; i < parts.size(); ++i) {
            const glm::vec3 at = camera->WorldToScreenPoint(parts[i]->Position());
            box.min = glm::min(box.min, glm::vec2(at));
            box.max = glm::max(box.max, glm::vec2(at));
            for (const engine::Transform* child : parts[i]->Children()) {
                if (child->GetGameObject().ActiveSelf())
                    parts.push_back(child);
            }
        }
        box.min -= glm::vec2(margin);
        box.max += glm::vec2(margin);
        return box;
    }

    engine::Harness harness{3};
    bool isWired;
    engine::UiTestInput pointer{harness};
    app::ScreenView screen{harness.GetRuntime()};
    glm::vec2 size;
};

// Everything shown lies inside the screen, and no two elements overlap unless one holds the other.
void ExpectLaidOut(PanelScreen& world, const std::string& moment, size_t atLeast) {
    const std::vector<Shown> shown = world.ShownElements();
    EXPECT_GE(shown.size(), atLeast) << moment << ": the panel is not on the screen";
    const engine::UiRect screenRect{glm::vec2(0.0f), world.size};
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(Covers(screenRect, shown[i].rect)) << moment << ": off the screen: " << Describe(shown[i]);
        for (size_t j = i + 1; j < shown.size(); ++j) {
            if (ArePartsOfOne(shown, shown[i].path, shown[j].path))
                continue;
            EXPECT_FALSE(Overlap(shown[i].rect, shown[j].rect))
                << moment << ": " << Describe(shown[i]) << " overlaps " << Describe(shown[j]);
        }
    }
}

void ExpectClearOf(PanelScreen& world, const engine::UiRect& figure, const std::string& under,
                   const std::string& moment) {
    for (const Shown& element : world.ShownElements()) {
        if (element.path.rfind(under, 0) != 0)
            continue;
        EXPECT_FALSE(Overlap(element.rect, figure))
            << moment << ": " << Describe(element) << " covers " << Describe({"the figure", figure});
    }
}

class PanelLayout : public ::testing::TestWithParam<glm::vec2> {};

TEST_P(PanelLayout, TheStartScreenAndTheRaceScreenFitWithoutOverlapping) {
    PanelScreen world(GetParam(), false);
    ASSERT_TRUE(world.LoadAndSettle());
    // Through a whole breath of the call to tap and its hand.
    for (int step = 0; step < 6; ++step) {
        ExpectLaidOut(world, "start screen, frame " + std::to_string(step * 10), 4);
        world.harness.Advance(10);
    }
    world.TapToPlay();
    world.harness.Advance(30);
    ExpectLaidOut(world, "race with the tutorial", 6);
    EXPECT_TRUE(world.screen.FindLabel("Hold to run, let go to stop"));
}

TEST_P(PanelLayout, TheBreakFreeRingFitsAndLeavesTheWatcherInView) {
    PanelScreen world(GetParam(), false);
    ASSERT_TRUE(world.LoadAndSettle());
    world.TapToPlay();
    world.Player().StartRoutine(game::BaseCharacter::kStonePoseRoutine);
    ASSERT_TRUE(world.screen.FindLabel("Tap to break free!"));
    const engine::UiRect watcher = world.FigureOnScreen(world.Level().looker->GetTransform());
    // The hand jumps about the ring: several of its places.
    for (int jump = 0; jump < 8; ++jump) {
        ExpectLaidOut(world, "stone, jump " + std::to_string(jump), 5);
        ExpectClearOf(world, watcher, "Canvas/BreakStone", "stone");
        world.harness.AdvanceSeconds(0.5f);
    }
}

TEST_P(PanelLayout, WinAndLoseFitAndLeaveTheRacerInView) {
    for (const bool isWin : {true, false}) {
        PanelScreen world(GetParam(), false);
        ASSERT_TRUE(world.LoadAndSettle());
        world.TapToPlay();
        if (isWin) {
            world.Cross(world.Player(), 0.0f);
        } else {
            // The player has run half the track, as a losing racer has, before three others cross.
            const float startZ = world.Player().GetTransform().Position().z;
            const glm::vec3 halfway{0.0f, 0.0f, (startZ + world.Level().finishLine->Position().z) * 0.5f};
            auto* body = world.Player().GetGameObject().GetComponent<engine::RigidBody>();
            body->SetPosition(halfway);
            body->MovePosition(halfway);
            world.harness.AdvanceSeconds(2.0f);
            for (size_t i = 0; i < 3; ++i)
                world.Cross(*world.Level().aiPlayers.at(i), -2.0f + 2.0f * static_cast<float>(i));
        }
        const std::string panel = isWin ? "Canvas/Win" : "Canvas/Lose";
        ASSERT_TRUE(world.harness.GetScene().Find(panel)->ActiveSelf()) << panel;
        // Once it has eased in and the racer has turned to cheer or slump.
        world.harness.AdvanceSeconds(1.0f);
        ExpectLaidOut(world, panel, 3);
        const engine::UiRect racer = world.FigureOnScreen(world.Player().GetTransform());
        ExpectClearOf(world, racer, panel, panel);
    }
}

TEST_P(PanelLayout, TheDebugPanelAndTheDevelopersButtonFit) {
    PanelScreen world(GetParam(), true);
    ASSERT_TRUE(world.LoadAndSettle());
    world.TapToPlay();
    world.harness.Advance(30);
    ExpectLaidOut(world, "race with the developer's button", 7);
    ASSERT_TRUE(tools::ToggleDebugMenu(world.harness.GetScene()));
    world.harness.Advance(2);
    // The panel covers the game; its own card must fit and hold its rows apart.
    std::vector<Shown> card;
    for (const Shown& element : world.ShownElements()) {
        if (element.path.rfind("Canvas/DebugPanel", 0) == 0)
            card.push_back(element);
    }
    ASSERT_GE(card.size(), 10u);
    const engine::UiRect screenRect{glm::vec2(0.0f), world.size};
    for (size_t i = 0; i < card.size(); ++i) {
        EXPECT_TRUE(Covers(screenRect, card[i].rect)) << "off the screen: " << Describe(card[i]);
        for (size_t j = i + 1; j < card.size(); ++j) {
            if (ArePartsOfOne(card, card[i].path, card[j].path))
                continue;
            EXPECT_FALSE(Overlap(card[i].rect, card[j].rect)) << Describe(card[i]) << " overlaps " << Describe(card[j]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelLayout,
                         ::testing::Values(glm::vec2(360.0f, 640.0f), glm::vec2(1080.0f, 2340.0f),
                                           glm::vec2(1280.0f, 720.0f), glm::vec2(1440.0f, 3200.0f)),
                         [](const ::testing::TestParamInfo<glm::vec2>& info) {
                             return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

}  // namespace
