// Buttons and sliders as a scene file sets them up: a tap calls the operation the scene bound, a slider
// hands its new value to its scene-bound calls and code listeners.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/testing/ui_test_input.h"

namespace engine {
namespace {

// Stands in for the game's managers: operations a scene may bind, and what they were called with.
class GameFlow : public Component {
    // This name is what the scene text uses, both as the component's type and in the bindings that
    // call it; all of them must agree.
    ENGINE_COMPONENT("GameFlow")
public:
    // What the operations record: a count of starts, the slider values in the order they came, and
    // a trace that code listeners also write to, so that the order of calls can be compared.
    int levelStarts = 0;
    std::vector<float> timeScales;
    std::vector<std::string> trace;
    GameFlow() {
        // Registered in the constructor, so the operations exist before any binding can look them
        // up by name. The lambdas keep this pointer, so the component must stay at its address.
        RegisterOperation("OnLevelStart", [this] {
            ++levelStarts;
            trace.push_back("OnLevelStart");
        });
        // Finds the button's panel by its path in the scene text, so renaming either object there
        // breaks this operation.
        RegisterOperation("HideTapToPlay", [this] { GetScene().Find("Canvas/TapToPlay")->SetActive(false); });
        // An operation that takes a float: the slider passes its new value as the argument.
        RegisterOperation("OnTimeScaleValueChanged", [this](float value) { timeScales.push_back(value); });
    }
};

// A 1000 x 2000 screen, reference 1000 x 2000: canvas units are pixels. The slider spans x 100 .. 500 at
// y 1000 and goes from 0 to 2.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "Managers", "components": [ { "type": "GameFlow" } ] },
    { "name": "Canvas",
      "components": [ { "type": "Canvas" }, { "type": "RectTransform" },
                      { "type": "CanvasScaler", "referenceResolution": [1000, 2000], "matchWidthOrHeight": 0.5 } ],
      "children": [
        { "name": "TapToPlay",
          "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0] },
            { "type": "Image", "color": "#00000080" },
            { "type": "Button", "onClick": [ { "target": "Managers", "component": "GameFlow", "operation": "OnLevelStart" } ] } ],
          "children": [
            { "name": "Label",
              "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                              { "type": "Text", "text": "<b>TAP</b> TO PLAY", "fontSize": 64, "alignment": 4 } ] } ] },
        { "name": "Slider",
          "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0.5],
              "anchoredPosition": [100, 1000], "sizeDelta": [400, 40] },
            { "type": "Image" },
            { "type": "Slider", "minValue": 0, "maxValue": 2, "value": 1,
              "fillRect": "Canvas/Slider/Fill", "handleRect": "Canvas/Slider/Handle",
              "onValueChanged": [ { "target": "Managers", "component": "GameFlow", "operation": "OnTimeScaleValueChanged" } ] } ],
          "children": [
            { "name": "Fill", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0] },
                                               { "type": "Image", "isRaycastTarget": false } ] },
            { "name": "Handle", "components": [ { "type": "RectTransform", "sizeDelta": [20, 40] },
                                                 { "type": "Image", "isRaycastTarget": false } ] } ] }
      ] }
  ]
})";

class ControlsTest : public ::testing::Test {
protected:
    Harness harness;
    // Built from the harness, so it must be declared after it: members are constructed in the
    // order of their declaration.
    UiTestInput pointer{harness};
    // Borrowed from the loaded scene, which the harness keeps; SetUp fills them in for each test.
    GameFlow* flow = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    // Filled only by the listeners a test adds itself, to compare with what the scene-bound calls
    // received.
    std::vector<float> heard;

    void SetUp() override {
        // Types must be registered before the scene text is loaded, because the loader looks each
        // component up by its type name.
        RegisterUiComponents(harness.Components());
        harness.Components().Register<GameFlow>();
        pointer.SetScreenSize({1000.0f, 2000.0f});
        ASSERT_TRUE(harness.LoadSceneText(kScene));
        flow = harness.Find<GameFlow>("Managers");
        button = harness.Find<Button>("Canvas/TapToPlay");
        slider = harness.Find<Slider>("Canvas/Slider");
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use these
        // pointers without checking them.
        ASSERT_NE(flow, nullptr);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(slider, nullptr);
        // Lets the loaded scene run before a test sends any input.
        harness.Advance();
    }
};

TEST_F(ControlsTest, SceneFieldsLoad) {
    // The alpha 80 is hexadecimal, 128 of 255. The comparison is exact, so the loader must divide
    // by 255 and not by 256.
    EXPECT_EQ(harness.Find<Image>("Canvas/TapToPlay")->color, (glm::vec4{0, 0, 0, 128.0f / 255.0f}));
    auto* label = harness.Find<Text>("Canvas/TapToPlay/Label");
    EXPECT_EQ(label->VisibleText(), "TAP TO PLAY");
    EXPECT_EQ(label->alignment, TextAlignment::MiddleCenter);
    // The scene does not set this field for the label, so this is the default: text lets the
    // pointer through to the button behind it.
    EXPECT_FALSE(label->isRaycastTarget);
    // The scene names the fill by its path, and the fill is a child listed after the slider's own
    // components, so the reference can be resolved only once the objects exist.
    EXPECT_EQ(slider->fillRect.Get(), harness.Find<RectTransform>("Canvas/Slider/Fill"));
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(button->onClick.Calls().size(), 1u);
}

TEST_F(ControlsTest, TapOnButtonCallsTheBoundOperation) {
    // The button's anchors cover the full width and the lower half of the screen, so y 500 is
    // inside it and y 1500 is not.
    pointer.Tap({500, 500});
    EXPECT_EQ(flow->levelStarts, 1);
    pointer.Tap({500, 1500});  // above the button
    EXPECT_EQ(flow->levelStarts, 1);
    // Tapping the label inside the button is tapping the button.
    pointer.Down({500, 800});
    // Press and release are sent separately here, so that the pressed state can be seen between
    // them.
    EXPECT_TRUE(button->IsPressed());
    pointer.Up({500, 800});
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(flow->levelStarts, 2);
}

TEST_F(ControlsTest, CodeListenersRunAfterTheSceneBoundCalls) {
    // The listener writes to the same trace as the bound operation, which is what makes their
    // order visible.
    button->onClick.AddListener([this] { flow->trace.push_back("listener"); });
    pointer.Tap({500, 500});
    EXPECT_EQ(flow->trace, (std::vector<std::string>{"OnLevelStart", "listener"}));
}

TEST_F(ControlsTest, NoClickWhenNotInteractableInactiveOrReleasedElsewhere) {
    button->isInteractable = false;
    pointer.Tap({500, 500});
    EXPECT_FALSE(button->IsPressed());
    button->isInteractable = true;

    // A click needs both ends on the button: first a press inside released outside, then a press
    // outside released inside. Neither may count.
    pointer.Down({500, 500});
    pointer.DragTo({500, 1500}, 2);
    pointer.Up({500, 1500});
    pointer.Down({500, 1500});
    pointer.Up({500, 500});
    EXPECT_EQ(flow->levelStarts, 0);

    button->GetGameObject().SetActive(false);
    pointer.Tap({500, 500});
    // Calling Click from code is held to the same rule as a tap: an inactive button runs nothing.
    button->Click();
    EXPECT_EQ(flow->levelStarts, 0);
}

TEST_F(ControlsTest, ButtonMayHideItsOwnPanel) {
    // Bound from code in the same form as the scene's bindings: object, component name, operation
    // name. The panel is thus switched off while its own click is still being handled.
    button->onClick.AddCall({&flow->GetGameObject(), "GameFlow", "HideTapToPlay"});
    pointer.Tap({500, 500});
    EXPECT_EQ(flow->levelStarts, 1);
    EXPECT_FALSE(button->GetGameObject().ActiveSelf());
    // The hidden button must no longer catch the pointer, so the count stays at 1.
    pointer.Tap({500, 500});
    EXPECT_EQ(flow->levelStarts, 1);
}

TEST_F(ControlsTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
    // The slider starts at 1 with a range of 0 to 2, so 7 is heard as 2 and -3 as 0. The quiet set
    // to 0.25 changes the value but reaches no listener.
    slider->ValueChanged.Add([this](float value) { heard.push_back(value); });
    slider->SetValue(1.5f);
    slider->SetValue(1.5f);  // unchanged: nobody hears
    slider->SetValue(7.0f);
    slider->SetValue(-3.0f);
    slider->SetValueWithoutNotify(0.25f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    EXPECT_EQ(heard, (std::vector<float>{1.5f, 2.0f, 0.0f}));
    // The scene-bound operation must have received exactly the values the code listener did.
    EXPECT_EQ(flow->timeScales, heard);

    // Whole numbers round to the nearest: 1.4 becomes 1 and 1.6 becomes 2, which is the top of the
    // range and so 1 when normalized.
    slider->isWholeNumbers = true;
    slider->SetValue(1.4f);
    slider->SetValue(1.6f);
    EXPECT_EQ(heard.back(), 2.0f);
    EXPECT_EQ(heard[heard.size() - 2], 1.0f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1.0f);
}

TEST_F(ControlsTest, SliderFollowsThePointerAndMovesItsFillAndHandle) {
    // (400 - 100) / 400 = 0.75 of the track, times the range of 2, gives 1.5. The press alone sets
    // the value, before any move.
    pointer.Down({400, 1000});  // three quarters along
    EXPECT_FLOAT_EQ(slider->Value(), 1.5f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.75f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.75f);
    // The fill's right anchor at 0.75 of the slider's 400 pixels, from its left edge at 100, is
    // pixel 400.
    EXPECT_FLOAT_EQ(harness.Find<RectTransform>("Canvas/Slider/Fill")->ScreenRect().max.x, 400.0f);
    pointer.Move({402, 1000});  // a slider drags at once, without the drag threshold
    // (402 - 100) / 400 = 0.755, times 2, is 1.51.
    EXPECT_FLOAT_EQ(slider->Value(), 1.51f);
    // The slider keeps the pointer it was pressed with, even outside its own rectangle, and a
    // position before the start is held to the minimum.
    pointer.DragTo({-50, 1200}, 2);  // past the start, and off the slider
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    pointer.Up({-50, 1200});
    EXPECT_EQ(flow->timeScales.front(), 1.5f);
    EXPECT_EQ(flow->timeScales.back(), 0.0f);
}

TEST_F(ControlsTest, ReversedSliderAndNotInteractable) {
    slider->direction = Slider::Direction::RightToLeft;
    pointer.Tap({200, 1000});  // a quarter from the left: three quarters from the right
    EXPECT_FLOAT_EQ(slider->Value(), 1.5f);
    // Reversed, the fill grows from the right edge: its left anchor moves to 1 - 0.75 and its
    // right anchor stays at 1.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMin.x, 0.25f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.0f);

    slider->isInteractable = false;
    // The right end stands for 0 when reversed, so a slider that still listened to the pointer
    // would change here.
    pointer.Tap({500, 1000});
    EXPECT_FLOAT_EQ(slider->Value(), 1.5f);
    slider->SetValue(0.5f);  // code still sets it
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
}

TEST_F(ControlsTest, ListenersAttachedTwiceHearTwiceUntilDetached) {
    // Each Add returns its own token, even for identical lambdas, and removal goes by token, so
    // detaching one leaves the other in place.
    const ListenerToken first = slider->ValueChanged.Add([this](float value) { heard.push_back(value); });
    const ListenerToken second = slider->ValueChanged.Add([this](float value) { heard.push_back(value); });
    slider->SetValue(0.5f);
    EXPECT_EQ(heard.size(), 2u);
    slider->ValueChanged.Remove(first);
    slider->ValueChanged.Remove(second);
    slider->SetValue(1.0f);  // the scene-bound call still runs
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(flow->timeScales, (std::vector<float>{0.5f, 1.0f}));
}

TEST_F(ControlsTest, SceneBoundSetValueOperation) {
    // The slider offers SetValue as an operation of its own, so a scene can bind to it by name. It
    // returns true when the call was made, and it notifies like a direct SetValue.
    EXPECT_TRUE(slider->InvokeOperation("SetValue", 0.75f));
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    EXPECT_EQ(flow->timeScales, (std::vector<float>{0.75f}));
}

TEST_F(ControlsTest, CloneKeepsReferencesInsideTheCopy) {
    // The copy is given the slider's own parent, so it becomes a sibling of the original.
    GameObject* copy = harness.GetRuntime().Clone(
        slider->GetGameObject(), &slider->GetTransform().Parent()->GetGameObject().GetTransform());
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<Slider>();
    EXPECT_EQ(copied->fillRect->GetGameObject().Name(), "Fill");
    // If the copy still pointed to the original's fill, moving one slider would redraw the other.
    EXPECT_NE(copied->fillRect.Get(), slider->fillRect.Get());
    EXPECT_TRUE(copied->fillRect->GetTransform().IsChildOf(copy->GetTransform()));
    // The two lists differ in cloning: onValueChanged holds the scene-bound calls and is copied,
    // while ValueChanged holds code listeners and starts empty in the copy.
    EXPECT_EQ(copied->onValueChanged.Calls().size(), 1u);
    EXPECT_EQ(copied->ValueChanged.ListenerCount(), 0u);
}

TEST(ControlsFile, AuthoredValueOutsideTheRangeIsClampedQuietly) {
    Harness harness;
    RegisterUiComponents(harness.Components());
    ASSERT_TRUE(harness.LoadSceneText(R"({"objects": [ {"name": "S", "components": [
        {"type": "RectTransform"}, {"type": "Slider", "minValue": 0, "maxValue": 2, "value": 5} ] } ]})"));
    auto* slider = harness.Find<Slider>("S");
    int heard = 0;
    slider->ValueChanged.Add([&](float) { ++heard; });
    // The authored 5 reads as the maximum, 2, and reading it notifies nobody. This slider names no
    // fill or handle, so it must also work without them.
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
    EXPECT_EQ(heard, 0);
}

TEST(ControlsFile, EveryUiTypeLoadsByName) {
    Harness harness;
    RegisterUiComponents(harness.Components());
    // Enums are stored as numbers in scene text: scale mode 0 is constant pixel size, image type 1
    // is filled and fill method 0 is horizontal, as checked below. Renumbering those enums would
    // change what existing scenes mean.
    ASSERT_TRUE(harness.LoadSceneText(R"({"objects": [ {"name": "Canvas", "components": [
        {"type": "Canvas", "sortOrder": 2}, {"type": "CanvasScaler", "uiScaleMode": 0, "scaleFactor": 2},
        {"type": "RectTransform"} ],
      "children": [ {"name": "Stick", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 300]}, {"type": "Image", "imageType": 1, "fillMethod": 0},
        {"type": "Joystick", "deadZone": 0.1, "handleRange": 0.8, "axisOptions": 0, "handle": "Canvas/Stick/Knob"} ],
        "children": [ {"name": "Knob", "components": [ {"type": "RectTransform"} ] } ] } ] } ]})"))
        << "a field or type name is off";
    auto* joystick = harness.Find<Joystick>("Canvas/Stick");
    ASSERT_NE(joystick, nullptr);
    EXPECT_FLOAT_EQ(joystick->deadZone, 0.1f);
    EXPECT_EQ(joystick->handle.Get(), harness.Find<RectTransform>("Canvas/Stick/Knob"));
    EXPECT_FLOAT_EQ(harness.Find<Canvas>("Canvas")->ScaleFactor(), 2.0f);
    EXPECT_EQ(harness.Find<Image>("Canvas/Stick")->imageType, Image::ImageType::Filled);
    EXPECT_EQ(harness.Find<Image>("Canvas/Stick")->fillMethod, Image::FillMethod::Horizontal);

    // Must exist before the failing load, so that it catches the error logged there.
    LogCapture log;
    // The misspelt field is the input under test. An unknown field fails the whole load instead of
    // being skipped, and the single error names both the file and the field so an author can find
    // it.
    EXPECT_FALSE(harness.LoadSceneText(R"({"objects": [ {"name": "Bad", "components": [
        {"type": "Image", "fillAmmount": 0.5} ] } ]})",
                                       "bad.json"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("bad.json"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("fillAmmount"), std::string::npos);
}

}  // namespace
}  // namespace engine
