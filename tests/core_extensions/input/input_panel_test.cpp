// The input panel, driven by real pointer events through the UI event system: positions and deltas in
// reference units (the screen is 1536 units wide), the order of its events per notification, scene-bound
// listeners, and Disable / Enable.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core_extensions/input/input_panel.h"
#include "core_extensions/input/register_input_components.h"
#include "engine/testing/harness.h"
#include "engine/core/reflect.h"
#include "engine/ui/register_ui_components.h"
#include "engine/testing/ui_test_input.h"

namespace CoreExtensions {
namespace {

// Takes what the scene binds to the panel's events.
class Receiver : public engine::Component {
    ENGINE_COMPONENT("Receiver")
public:
    // Filled from the press position event, so in reference units, unlike the pixels below.
    std::vector<glm::vec2> aims;
    std::vector<glm::vec2> touches;  // positions of the full records, pixels
    int32_t pings = 0;

    Receiver() {
        // The scene text binds events to operations by these names, and each operation takes the
        // kind of value its event hands over.
        RegisterOperation("Aim", [this](glm::vec2 value) { aims.push_back(value); });
        RegisterOperation("Touch",
                          [this](const engine::PointerEventData& data) { touches.push_back(data.position); });
        RegisterOperation("Ping", [this] { ++pings; });
    }
};

// A canvas at a scale of 1 with the panel over its lower half, and a receiver bound to three of its
// events in the file.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Receiver", "components": [ { "type": "Receiver" } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ],
    "children": [
      { "name": "Panel",
        "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0] },
          { "type": "Image", "color": "#00000000" },
          { "type": "InputPanel",
            "OnPointDownPosition": [ { "target": "Receiver", "component": "Receiver", "operation": "Aim" } ],
            "OnPointerDownFullInfo": [ { "target": "Receiver", "component": "Receiver", "operation": "Touch" } ],
            "OnPointerUpEvent": [ { "target": "Receiver", "component": "Receiver", "operation": "Ping" } ] } ] } ] }
] })";

// Loads the canvas, adds a listener in code to each of the panel's events and sends pointer input
// through the harness. Tests then read two records: the trace and values written by those
// listeners, and what the receiver got through the bindings in the scene text.
class InputPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The component types have to be registered before the scene is loaded, as its text refers
        // to them by name.
        engine::RegisterUiComponents(harness.Components());
        RegisterInputComponents(harness.Components());
        harness.Components().Register<Receiver>();
        // At this width one pixel is 1536 / 1080, about 1.4222 units, unless a test sets another
        // screen.
        pointer.SetScreenSize({1080.0f, 1920.0f});
        ASSERT_TRUE(harness.LoadSceneText(kScene));
        panel = harness.Find<InputPanel>("Canvas/Panel");
        receiver = harness.Find<Receiver>("Receiver");
        // A fatal failure here returns before Listen would use the missing panel, and the test
        // body is not run.
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(receiver, nullptr);
        Listen();
    }

    // Every one of the twelve events writes its name, and the value it handed, into the trace.
    void Listen() {
        auto position = [this](PositionEvent& event, std::string name) {
            // The name is captured by value, because the listener runs long after this call's
            // parameter is gone.
            event.AddListener([this, name](glm::vec2 value) {
                trace.push_back(name);
                values.push_back(value);
            });
        };
        auto full = [this](PointerEventDataEvent& event, std::string name) {
            event.AddListener([this, name](const engine::PointerEventData& data) {
                trace.push_back(name);
                values.push_back(data.position);
            });
        };
        auto bare = [this](EmptyEvent& event, std::string name) {
            event.AddListener([this, name] {
                trace.push_back(name);
                // A placeholder for events without a value. It keeps both lists the same length,
                // so one index means the same notification in each.
                values.emplace_back(0.0f);
            });
        };
        full(panel->OnDragFullInfo, "DragFull");
        full(panel->OnPointerDownFullInfo, "DownFull");
        full(panel->OnPointerUpFullInfo, "UpFull");
        full(panel->OnPointerExitFullInfo, "ExitFull");
        position(panel->OnDragDelta, "DragDelta");
        position(panel->OnDragPosition, "DragPosition");
        position(panel->OnPointDownPosition, "DownPosition");
        position(panel->OnPointerUpPosition, "UpPosition");
        position(panel->OnPointerExitPosition, "ExitPosition");
        bare(panel->OnPointerDownEvent, "Down");
        bare(panel->OnPointerUpEvent, "Up");
        bare(panel->OnPointerExitEvent, "Exit");
    }

    // The value handed with the first event of that name.
    glm::vec2 ValueOf(const std::string& name) const {
        // The first match wins, so with several drags the later ones are not looked at.
        for (size_t i = 0; i < trace.size(); ++i) {
            if (trace[i] == name)
                return values[i];
        }
        // Records the failure without ending the test, so a value still has to be returned.
        ADD_FAILURE() << name << " was not raised";
        return glm::vec2{-1.0f};
    }
    void Clear() {
        // Both lists are emptied together, or their indexes would no longer match.
        trace.clear();
        values.clear();
    }

    engine::Harness harness;
    // Declared after the harness it is built from, since members are initialised in the order of
    // declaration.
    engine::UiTestInput pointer{harness};
    InputPanel* panel = nullptr;
    Receiver* receiver = nullptr;
    std::vector<std::string> trace;
    std::vector<glm::vec2> values;
};

void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
    // The tolerance leaves room for expected values rounded to four decimals.
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(InputPanelTest, TakesTheImageOnItsObject) {
    EXPECT_EQ(panel->InputImage(), harness.Find<engine::Image>("Canvas/Panel"));
}

struct UnitCase {
    std::string name;
    glm::vec2 screen;
    glm::vec2 press;
    glm::vec2 move;  // from the press; zero: no drag
    std::string event;
    glm::vec2 expected;  // reference units
};

// GoogleTest finds this by the argument's type and prints the row's name in place of its raw
// bytes.
void PrintTo(const UnitCase& c, std::ostream* out) {
    *out << c.name;
}

class ReferenceUnits : public InputPanelTest, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(ReferenceUnits, ScaleByTheScreenWidthOnBothAxes) {
    const UnitCase& c = GetParam();
    // Replaces the fixture's screen before the press, because the factor comes from the width at
    // the time of the notification.
    pointer.SetScreenSize(c.screen);
    pointer.Down(c.press);
    // A row without a move stops at the press, so no drag is involved.
    if (c.move != glm::vec2{0.0f})
        pointer.Move(c.press + c.move);
    ExpectNear(ValueOf(c.event), c.expected);
}

// On 1080 the factor is 1536 / 1080, so a press at y 960 gives 1365.33; the height plays no part.
// On 768 it is 2: the delta (10, -4) becomes (20, -8) and the position (310, 196) becomes (620,
// 392). The closing lambda names each test after its row, so the names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Screens, ReferenceUnits,
    ::testing::Values(
        UnitCase{"press_on_1080", {1080, 1920}, {540, 960}, {0, 0}, "DownPosition", {768.0f, 1365.3333f}},
        UnitCase{"drag_delta_on_768", {768, 1366}, {300, 200}, {10, -4}, "DragDelta", {20.0f, -8.0f}},
        UnitCase{"drag_position_on_768", {768, 1366}, {300, 200}, {10, -4}, "DragPosition", {620.0f, 392.0f}},
        UnitCase{"press_on_1536_is_pixels", {1536, 2048}, {100, 50}, {0, 0}, "DownPosition", {100.0f, 50.0f}},
        // A landscape screen: still its width that makes 1536 units.
        UnitCase{
            "press_on_landscape_2048", {2048, 1536}, {1024, 384}, {0, 0}, "DownPosition", {768.0f, 288.0f}}),
    [](const ::testing::TestParamInfo<UnitCase>& info) { return info.param.name; });

TEST_F(InputPanelTest, TheWidthIsReadAgainForEveryNotification) {
    pointer.Down({540, 480});
    // Changes the width while the finger is down. The same point gives (768, 682.67) on the press
    // and, with a factor of 2, (1080, 960) on the release; a factor kept from the press would
    // repeat the first pair.
    pointer.SetScreenSize({768.0f, 1920.0f});
    pointer.Up({540, 480});
    ExpectNear(ValueOf("DownPosition"), {768.0f, 682.6667f});
    ExpectNear(ValueOf("UpPosition"), {1080.0f, 960.0f});
}

TEST_F(InputPanelTest, RaisesPositionThenSignalThenRecordForEachNotification) {
    const glm::vec2 press{216, 432};
    pointer.Down(press);
    pointer.Move(press + glm::vec2{0, 54});  // past the drag threshold: the first drag
    pointer.Move(press + glm::vec2{108, 54});
    pointer.Up(press + glm::vec2{108, 54});
    EXPECT_EQ(trace, (std::vector<std::string>{"DownPosition", "Down", "DownFull",       // press
                                               "DragDelta", "DragPosition", "DragFull",  // drag
                                               "DragDelta", "DragPosition", "DragFull",  // drag
                                               "UpPosition", "Up", "UpFull",             // release
                                               "ExitPosition", "Exit", "ExitFull"}));    // the finger is gone
    // Deltas since the previous drag notification, in units; the records as received, in pixels.
    const float unit = 1536.0f / 1080.0f;
    // Three entries per notification: 0 to 2 are the press, 3 to 5 the first drag and 6 to 8 the
    // second. The 54 pixels make 76.8 units.
    ExpectNear(values[3], glm::vec2{0, 54} * unit);
    // The second move went 108 pixels across and none up, so the first drag's 54 must not show up
    // again.
    ExpectNear(values[6], glm::vec2{108, 0} * unit);
    // Entries 2 and 8 are full records, so no factor is applied.
    ExpectNear(values[2], press);
    ExpectNear(values[8], press + glm::vec2{108, 54});
    EXPECT_EQ(values[1], glm::vec2{0.0f});
}

TEST_F(InputPanelTest, LeavingTheElementWhilePressedRaisesTheExitEvents) {
    pointer.Down({540, 100});
    // Drops the press, so the trace starts with what leaving the panel raises.
    Clear();
    pointer.Move({540, 1500});  // the upper half: off the panel
    // Guards the three reads below; further events may follow the exit, and they are not compared.
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ((std::vector<std::string>{trace[0], trace[1], trace[2]}),
              (std::vector<std::string>{"ExitPosition", "Exit", "ExitFull"}));
    // The position is where the pointer went, about (768, 2133.33) in units, and not where it
    // crossed the panel's edge.
    ExpectNear(values[0], glm::vec2{540, 1500} * (1536.0f / 1080.0f));
}

TEST_F(InputPanelTest, ListenersBoundInTheSceneHearTheSameValues) {
    // Halfway up the panel, which ends at y 960. One tap is both a press and a release, so it
    // reaches all three bindings.
    pointer.Tap({540, 960 / 2});
    ASSERT_EQ(receiver->aims.size(), 1u);
    ExpectNear(receiver->aims[0], {768.0f, 682.6667f});
    EXPECT_EQ(receiver->touches, std::vector<glm::vec2>{glm::vec2(540, 480)});
    EXPECT_EQ(receiver->pings, 1);
}

TEST_F(InputPanelTest, DisableStopsEveryEventAndEnableBringsThemBack) {
    // A tap and then a drag follow, so press, drag, release and exit are all tried while disabled.
    panel->Disable();
    pointer.Tap({540, 480});
    pointer.Down({300, 300});
    pointer.Move({400, 400});
    pointer.Up({400, 400});
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(receiver->aims.empty());
    EXPECT_EQ(receiver->pings, 0);
    // The listeners stayed attached.
    EXPECT_EQ(panel->OnPointDownPosition.ListenerCount(), 1u);
    // Listeners added in code and bindings from the scene are counted apart, one of each here.
    EXPECT_EQ(panel->OnPointDownPosition.Calls().size(), 1u);

    panel->Enable();
    pointer.Tap({540, 480});
    // Just the new tap: nothing from the disabled time is delivered late.
    EXPECT_EQ(trace, (std::vector<std::string>{"DownPosition", "Down", "DownFull", "UpPosition", "Up",
                                               "UpFull", "ExitPosition", "Exit", "ExitFull"}));
    EXPECT_EQ(receiver->aims.size(), 1u);
    EXPECT_EQ(receiver->pings, 1);
}

TEST_F(InputPanelTest, SceneEventsCanSwitchThePanelByName) {
    // Goes by the operation's name, the way a binding in a scene does, and has the same effect as
    // the direct calls.
    ASSERT_TRUE(panel->InvokeOperation("Disable"));
    pointer.Tap({540, 480});
    EXPECT_TRUE(trace.empty());
    ASSERT_TRUE(panel->InvokeOperation("Enable"));
    pointer.Tap({540, 480});
    EXPECT_FALSE(trace.empty());
}

TEST_F(InputPanelTest, AListenerThatDestroysThePanelEndsTheNotification) {
    // Added after the listener from Listen, so the trace gets its entry before the panel is
    // destroyed. The signal and the full record of the same press must then stay away.
    panel->OnPointDownPosition.AddListener(
        [this] { harness.GetScene().DestroyImmediate(&panel->GetGameObject()); });
    pointer.Down({540, 480});
    EXPECT_EQ(trace, std::vector<std::string>{"DownPosition"});
}

// The scene singleton: without a panel in the scene, Instance makes one that can catch the pointer.
TEST(InputPanelInstance, ACreatedPanelCarriesAnImage) {
    engine::Harness harness;
    InputPanel* created = InputPanel::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_NE(created->InputImage(), nullptr);
    EXPECT_EQ(created->InputImage(), created->GetGameObject().GetComponent<engine::Image>());
    // A second call finds the panel made by the first and does not make another.
    EXPECT_EQ(InputPanel::Instance(), created);
}

}  // namespace
}  // namespace CoreExtensions
