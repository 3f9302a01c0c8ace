// The immediate-mode GUI's automatic layout and buttons, through the recording GUI: rows stacked from the
// top-left corner, items side by side in a horizontal group with their margins, fixed sizes, presses
// that count only inside a button's rectangle and only in the pass they were made for, and the GUI pass
// of a scene's components.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/testing/harness.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/recording_gui.h"

namespace engine {
namespace {

GuiStyle MarginStyle() {
    GuiStyle style;
    style.fontSize = 10;
    style.margin = {1, 2, 3, 4};
    style.padding = {5, 5, 0, 0};
    return style;
}

TEST(ImmediateGuiLayout, GroupsLineItemsUpAndStackThemBeneathEachOther) {
    RecordingGui gui({400.0f, 800.0f});
    const GuiStyle style = MarginStyle();
    const std::array<GuiLayoutOption, 2> fixed{GuiLayoutOption::Height(20.0f), GuiLayoutOption::Width(50.0f)};
    gui.OnHostBegin();
    gui.BeginHorizontal();
    gui.Label("a", style, fixed);
    gui.Label("b", style, fixed);
    gui.EndHorizontal();
    gui.BeginHorizontal();
    gui.Label("c", style, fixed);
    gui.EndHorizontal();
    // Without fixed sizes a label fits its text (6 px a character at size 10) and its padding.
    gui.Label("wide", style);
    gui.OnHostEnd();

    const auto& labels = gui.Labels();
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0].rect, (GuiRect{1.0f, 3.0f, 50.0f, 20.0f}));
    EXPECT_EQ(labels[1].rect, (GuiRect{1.0f + 50.0f + 2.0f + 1.0f, 3.0f, 50.0f, 20.0f}));
    EXPECT_EQ(labels[2].rect, (GuiRect{1.0f, 3.0f + 20.0f + 4.0f + 3.0f, 50.0f, 20.0f}));
    EXPECT_EQ(labels[3].rect, (GuiRect{1.0f, 2.0f * 27.0f + 3.0f, 24.0f + 10.0f, 10.0f}));
    EXPECT_EQ(labels[1].text, "b");
    EXPECT_EQ(labels[1].style, style);
}

TEST(ImmediateGuiLayout, AStrayEndAndAnOpenGroupDoNotUpsetThePass) {
    RecordingGui gui;
    const GuiStyle style = MarginStyle();
    gui.OnHostBegin();
    gui.EndHorizontal();
    gui.BeginHorizontal();
    gui.Label("left open", style);
    gui.OnHostEnd();
    gui.OnHostBegin();
    gui.Label("next pass", style);
    gui.OnHostEnd();
    ASSERT_EQ(gui.Labels().size(), 1u);
    EXPECT_EQ(gui.Labels()[0].rect.x, 1.0f);
    EXPECT_EQ(gui.Labels()[0].rect.y, 3.0f);
}

TEST(ImmediateGuiButton, APressCountsInsideTheRectangleAndOnlyInItsPass) {
    RecordingGui gui({200.0f, 200.0f});
    const GuiRect square{100.0f, 0.0f, 50.0f, 50.0f};
    struct Case {
        glm::vec2 press;
        bool isPressed;
    };
    for (const Case& c :
         {Case{{100.0f, 0.0f}, true}, Case{{149.0f, 49.0f}, true}, Case{{150.0f, 10.0f}, false},
          Case{{99.0f, 10.0f}, false}, Case{{120.0f, 50.0f}, false}}) {
        gui.PressAt(c.press);
        gui.OnHostBegin();
        EXPECT_EQ(gui.Button(square, GuiTexture::Black), c.isPressed) << c.press.x << ", " << c.press.y;
        gui.OnHostEnd();
        gui.OnHostBegin();
        EXPECT_FALSE(gui.Button(square, GuiTexture::Black));
        gui.OnHostEnd();
    }
    gui.PressAt({120.0f, 10.0f});
    // Outside a pass nothing is pressed or drawn.
    EXPECT_FALSE(gui.Button(square, GuiTexture::Black));
}

// Draws one label per pass.
class Painter : public Component {
    ENGINE_COMPONENT("Painter")
public:
    void OnGuiPass() override {
        if (ImmediateGui* gui = ImmediateGui::Current())
            gui->Label("painted " + Name(), ImmediateGui::LabelStyle());
    }
};

TEST(ImmediateGuiPass, ActiveComponentsDrawOnTheRuntimesGui) {
    Harness harness;
    harness.Components().Register<Painter>();
    ASSERT_TRUE(harness.LoadSceneText(R"({ "objects": [
      { "name": "One", "components": [ { "type": "Painter" } ] },
      { "name": "Off", "active": false, "components": [ { "type": "Painter" } ] } ] })"));
    {
        RuntimeScope scope(harness.GetRuntime());
        EXPECT_EQ(ImmediateGui::Current(), nullptr);
    }
    auto& gui = GuiHost::Install(harness.GetRuntime()).Use<RecordingGui>();
    harness.Advance();
    // A runtime that does not draw has no pass of its own.
    EXPECT_EQ(gui.PassCount(), 0);
    gui.RunPass(harness.GetRuntime());
    EXPECT_EQ(gui.LabelTexts(), std::vector<std::string>({"painted One"}));
}

}  // namespace
}  // namespace engine
