// The debug panel and overlay as the main scene wires them: hidden at start, opened by the corner button
// and closed by its own, the gizmo button reaching the engine's debug drawing, the slider bound to the
// manager, the frame counter running on the panel, and the developer rows of the overlay; and a player's
// game, started without the developer's tools, where none of it is on the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/engine_setup.h"
#include "app/screen_view.h"
#include "app/replay_feed.h"
#include "app/replay_file.h"
#include "core_extensions/debug/gui_debugger.h"
#include "engine/core/debug_draw.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/recording_gui.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tools/debug_manager.h"
#include "tools/developer_tools.h"

namespace {

constexpr const char* kCard = "Canvas/DebugPanel/Card/";

class DebugPanelScene : public ::testing::Test {
protected:
    void SetUp() override {
        if (HasDeveloperTools())
            tools::DeveloperTools::Enable(harness.GetRuntime());
        app::RegisterAllComponents(harness.Components());
        app::InstallSystems(harness.GetRuntime(), {.writesAnalyticsFile = false});
        gui = &engine::GuiHost::Install(harness.GetRuntime()).Use<engine::RecordingGui>(glm::vec2(540, 1170));
        engine::LogCapture log;
        ASSERT_TRUE(harness.LoadScene(harness.GetRuntime().AssetPath("scenes/main.json").value()));
        harness.AdvanceSeconds(0.7f);
        EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
        manager = harness.Find<tools::DebugManager>("DebugTools");
        ASSERT_NE(manager, nullptr);
    }
    void Click(const std::string& path) {
        engine::Button* button = harness.Find<engine::Button>(path);
        ASSERT_NE(button, nullptr) << path;
        engine::RuntimeScope scope(harness.GetRuntime());
        button->Click();
    }
    std::string TextOf(const std::string& path) {
        const engine::Text* text = harness.Find<engine::Text>(path);
        return text != nullptr ? text->text : "<no label at " + path + ">";
    }
    bool IsPanelShown() { return harness.GetScene().Find("Canvas/DebugPanel")->ActiveSelf(); }
    virtual bool HasDeveloperTools() const { return true; }

    engine::Harness harness{5};
    engine::RecordingGui* gui = nullptr;
    tools::DebugManager* manager = nullptr;
};

TEST_F(DebugPanelScene, TheCornerButtonOpensThePanelAndItsButtonsCallTheManager) {
    EXPECT_FALSE(IsPanelShown());
    Click("Canvas/DebugButton");
    EXPECT_TRUE(IsPanelShown());
    EXPECT_EQ(TextOf(std::string(kCard) + "LastAction"), "Last Action\nDebug Panel Opened");

    const engine::DebugDraw* draw = harness.GetRuntime().GetSystem<engine::DebugDraw>();
    EXPECT_FALSE(draw->GizmosEnabled());
    Click(std::string(kCard) + "GizmosButton");
    EXPECT_EQ(TextOf(std::string(kCard) + "GizmosButton/GizmosText"), "Gizmos\nON");
    EXPECT_TRUE(draw->GizmosEnabled());

    harness.Find<engine::Slider>(std::string(kCard) + "TimeScaleSlider")->SetValue(2.0f);
    EXPECT_EQ(TextOf(std::string(kCard) + "TimeScale"), "Current Time Scale : 2.0");
    Click(std::string(kCard) + "ResetTimeButton");
    {
        engine::RuntimeScope scope(harness.GetRuntime());
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    }

    harness.GetRuntime().Settings().SetInt("Level", 2);
    Click(std::string(kCard) + "ResetDataButton");
    EXPECT_FALSE(harness.GetRuntime().Settings().HasKey("Level"));

    Click(std::string(kCard) + "CloseButton");
    EXPECT_FALSE(IsPanelShown());
    EXPECT_TRUE(draw->GizmosEnabled());
}

TEST_F(DebugPanelScene, ThePanelShowsTheLevelAndTheFrameCounterWhileOpen) {
    Click("Canvas/DebugButton");
    harness.Advance(120);
    EXPECT_EQ(TextOf(std::string(kCard) + "LevelName"), "Level 1 (Level1)");
    EXPECT_EQ(TextOf(std::string(kCard) + "FPS"), "MS: 16.7\nFPS:  60");
}

TEST_F(DebugPanelScene, TheOverlayListsTheDeveloperRows) {
    gui->PressAt({530.0f, 10.0f});
    gui->RunPass(harness.GetRuntime());
    const std::vector<std::string> texts = gui->LabelTexts();
    EXPECT_EQ(texts, std::vector<std::string>({"Level", "Level 1 (Level1)", "Time scale", "1", "Speed", "0",
                                               "Player", "standing", "Watcher", "idle"}));
}

// The game as a player gets it: no DBG button, no overlay square or rows, and F1 opens nothing.
class PlayersGameScene : public DebugPanelScene {
protected:
    bool HasDeveloperTools() const override { return false; }
};

TEST_F(PlayersGameScene, ShowsNoDeveloperControls) {
    EXPECT_FALSE(harness.GetScene().Find("Canvas/DebugButton")->ActiveInHierarchy());
    const app::ScreenView screen(harness.GetRuntime());
    EXPECT_FALSE(screen.FindLabel("DBG"));

    gui->PressAt({530.0f, 10.0f});
    gui->RunPass(harness.GetRuntime());
    gui->RunPass(harness.GetRuntime());
    EXPECT_TRUE(gui->Buttons().empty()) << "the overlay's square is drawn";
    EXPECT_TRUE(gui->LabelTexts().empty());

    EXPECT_FALSE(tools::ToggleDebugMenu(harness.GetScene()));
    EXPECT_FALSE(IsPanelShown());
}

TEST_F(DebugPanelScene, WithTheDeveloperToolsTheButtonAndTheOverlaySquareShow) {
    EXPECT_TRUE(harness.GetScene().Find("Canvas/DebugButton")->ActiveInHierarchy());
    const app::ScreenView screen(harness.GetRuntime());
    EXPECT_TRUE(screen.FindLabel("DBG"));
    gui->RunPass(harness.GetRuntime());
    EXPECT_FALSE(gui->Buttons().empty());
}

// A recording's F1 presses open and close the panel when the race is played back, as they did live:
// the panel's slider can change the time scale of the rest of the race.
TEST_F(DebugPanelScene, AReplayedF1OpensAndClosesThePanelAndOtherKeysDoNothing) {
    const int64_t now = harness.GetRuntime().GameClock().frameCount;
    app::Replay replay;
    replay.frames.assign(static_cast<size_t>(now + 10), app::ReplayFrame{1.0 / 60.0, {}});
    const auto key = [](std::string name, bool isDown) {
        app::ReplayEvent event;
        event.kind = app::ReplayEventKind::Key;
        event.key = std::move(name);
        event.isDown = isDown;
        return event;
    };
    replay.frames[static_cast<size_t>(now)].events = {key("space", true), key("f1", true)};
    replay.frames[static_cast<size_t>(now + 1)].events = {key("f1", false), key("space", false)};
    replay.frames[static_cast<size_t>(now + 3)].events = {key("f1", true)};
    app::ReplayFeed feed(harness.GetRuntime(), replay);

    harness.Advance();
    EXPECT_TRUE(IsPanelShown());
    harness.Advance(2);
    EXPECT_TRUE(IsPanelShown()) << "only a press toggles";
    harness.Advance();
    EXPECT_FALSE(IsPanelShown());
}

}  // namespace
