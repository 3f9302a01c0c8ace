// The debug panel's manager in a small scene of its own: the texts after each action, the gizmo switch
// and the engine's debug drawing behind it, the slider listener that lives only while the panel is open,
// the time scale, the wiped settings, and what it does when the scene leaves its optional parts out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug_draw.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"
#include "engine/testing/harness.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tools/debug_manager.h"
#include "tools/developer_tools.h"
#include "tools/gizmos_switch.h"
#include "tools/register_debug_tool_components.h"

namespace tools {
namespace {

// Counts what the scene binds to the manager's events.
class Receiver : public engine::Component {
    // kScene uses this string both as an object's component type and as the component in two event
    // bindings, so the string and the scene text must change together.
    ENGINE_COMPONENT("Receiver")
public:
    int32_t resets = 0;
    // Kept in order of arrival, so a test can check the whole sequence of states and not only the
    // last one.
    std::vector<DebugState> states;

    // These two names are what kScene's onDataReset and onGizmosVisibilityChange bindings call.
    // State takes the new DebugState as its argument, while Reset takes none.
    Receiver() {
        RegisterOperation("Reset", [this] { ++resets; });
        RegisterOperation("State", [this](DebugState state) { states.push_back(state); });
    }
};

// The panel starts inactive and the slider not interactable, so a test can see opening change
// both. Marker is authored active although the manager's gizmo state starts off, which separates
// what loading does from what opening does. The gizmo event goes to both GizmosSwitch, which
// controls the engine's drawing, and Receiver, which records the state.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Receiver", "components": [ { "type": "Receiver" } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ],
    "children": [
      { "name": "Panel", "active": false, "components": [ { "type": "RectTransform" } ],
        "children": [
          { "name": "LastAction", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
          { "name": "Gizmos", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
          { "name": "TimeScale", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
          { "name": "LevelName", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
          { "name": "Slider", "components": [ { "type": "RectTransform" },
              { "type": "Slider", "minValue": 0, "maxValue": 3, "value": 1, "isInteractable": false } ] } ] } ] },
  { "name": "Marker", "components": [] },
  { "name": "Debug", "components": [
      { "type": "DebugManager", "debugPanel": "Canvas/Panel", "lastActionText": "Canvas/Panel/LastAction",
        "gizmosText": "Canvas/Panel/Gizmos", "timeScaleText": "Canvas/Panel/TimeScale",
        "timeScaleSlider": "Canvas/Panel/Slider", "levelNameText": "Canvas/Panel/LevelName",
        "gizmoObjects": [ "Marker" ],
        "onGizmosVisibilityChange": [
          { "target": "Debug", "component": "GizmosSwitch", "operation": "SetGizmosVisibility" },
          { "target": "Receiver", "component": "Receiver", "operation": "State" } ],
        "onDataReset": [ { "target": "Receiver", "component": "Receiver", "operation": "Reset" } ] },
      { "type": "GizmosSwitch" } ] }
] })";

// The same manager with every optional part left out, and a gizmo list with a missing entry.
constexpr const char* kBareScene = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ],
    "children": [
      { "name": "Panel", "active": false, "components": [ { "type": "RectTransform" } ],
        "children": [
          { "name": "Gizmos", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
          { "name": "TimeScale", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] } ] },
  { "name": "Marker", "components": [] },
  { "name": "Gone", "components": [] },
  { "name": "Debug", "components": [
      { "type": "DebugManager", "debugPanel": "Canvas/Panel", "gizmosText": "Canvas/Panel/Gizmos",
        "timeScaleText": "Canvas/Panel/TimeScale", "gizmoObjects": [ "Gone", "Marker" ] } ] }
] })";

// GoogleTest builds a new fixture for each test, so each one starts with its own harness.
// Component types are registered in SetUp, and the test then picks its scene through Load, which
// fills in manager.
class DebugManagerTest : public ::testing::Test {
protected:
    // The types must be registered before Load, because the scene text names them. DebugDraw must
    // be installed before GizmosDrawn is called, since that helper uses the system without a null
    // check.
    void SetUp() override {
        engine::RegisterUiComponents(harness.Components());
        RegisterDebugToolComponents(harness.Components());
        harness.Components().Register<Receiver>();
        engine::DebugDraw::Install(harness.GetRuntime());
    }
    // The harness advances once before the lookup, so a test acts on a manager whose scene has
    // already run.
    void Load(const char* scene) {
        ASSERT_TRUE(harness.LoadSceneText(scene));
        harness.Advance();
        manager = harness.Find<DebugManager>("Debug");
        ASSERT_NE(manager, nullptr);
    }
    // A missing label gives a marker string instead of a null access, so a wrong path shows up as
    // a readable mismatch in the expectation.
    std::string TextOf(std::string_view path) {
        const engine::Text* text = harness.Find<engine::Text>(path);
        return text != nullptr ? text->text : "<no label>";
    }
    // Time::TimeScale takes no runtime argument, so the scope selects the harness's runtime for
    // the length of this call.
    float TimeScale() {
        engine::RuntimeScope scope(harness.GetRuntime());
        return engine::Time::TimeScale();
    }
    engine::Slider* Slider() { return harness.Find<engine::Slider>("Canvas/Panel/Slider"); }
    engine::GameObject* Marker() { return harness.GetScene().Find("Marker"); }
    // Reads the engine's own flag and not the manager's gizmosVisibility, so it changes only if
    // the manager's event has reached the drawing system through the scene's binding.
    bool GizmosDrawn() { return harness.GetRuntime().GetSystem<engine::DebugDraw>()->GizmosEnabled(); }

    engine::Harness harness;
    // Belongs to the loaded scene and is not owned here; null until Load has found it.
    DebugManager* manager = nullptr;
};

TEST_F(DebugManagerTest, TogglingTwiceShowsOnThenOffAndSwitchesTheGizmos) {
    Load(kScene);
    // The switch starts in step with the manager: off.
    EXPECT_FALSE(GizmosDrawn());

    // The panel is never opened in this test: toggling updates the labels, Marker and the engine's
    // drawing even while the panel is inactive.
    manager->ToggleGizmosVisibility();
    EXPECT_EQ(manager->gizmosVisibility, DebugState::On);
    EXPECT_EQ(TextOf("Canvas/Panel/Gizmos"), "Gizmos\nON");
    // The label shows the state in capitals, but the last action shows it in mixed case inside
    // bold tags, so the two texts need separate spellings.
    EXPECT_EQ(TextOf("Canvas/Panel/LastAction"), "Last Action\nToggle Gizmos Visibility to <b>On</b>");
    EXPECT_TRUE(Marker()->ActiveSelf());
    EXPECT_TRUE(GizmosDrawn());

    manager->ToggleGizmosVisibility();
    EXPECT_EQ(manager->gizmosVisibility, DebugState::Off);
    EXPECT_EQ(TextOf("Canvas/Panel/Gizmos"), "Gizmos\nOFF");
    EXPECT_EQ(TextOf("Canvas/Panel/LastAction"), "Last Action\nToggle Gizmos Visibility to <b>Off</b>");
    EXPECT_FALSE(Marker()->ActiveSelf());
    EXPECT_FALSE(GizmosDrawn());

    // Exactly one event per toggle, each carrying the new state. An event sent to Receiver while
    // the scene loads would add an extra entry and fail this.
    EXPECT_EQ(harness.Find<Receiver>("Receiver")->states,
              std::vector<DebugState>({DebugState::On, DebugState::Off}));
}

TEST_F(DebugManagerTest, OpeningAppliesTheGizmoStateAndClosingLeavesIt) {
    Load(kScene);
    // Loading alone leaves Marker as authored, so the hiding checked below must come from
    // OpenDebugMenu.
    ASSERT_TRUE(Marker()->ActiveSelf());
    manager->OpenDebugMenu();
    EXPECT_TRUE(harness.GetScene().Find("Canvas/Panel")->ActiveSelf());
    EXPECT_TRUE(manager->IsDebugMenuOpen());
    // Off at the start: opening hides the authored-visible gizmo object.
    EXPECT_FALSE(Marker()->ActiveSelf());
    EXPECT_TRUE(Slider()->isInteractable);
    EXPECT_EQ(TextOf("Canvas/Panel/LastAction"), "Last Action\nDebug Panel Opened");

    // Switching to On first makes the state differ from the starting one. Marker still being
    // active after the close then shows that closing does not put the state back to off.
    manager->ToggleGizmosVisibility();
    manager->CloseDebugMenu();
    EXPECT_FALSE(harness.GetScene().Find("Canvas/Panel")->ActiveSelf());
    EXPECT_TRUE(Marker()->ActiveSelf());
    EXPECT_FALSE(Slider()->isInteractable);
    EXPECT_EQ(manager->SliderListenerCount(), 0u);
    EXPECT_EQ(TextOf("Canvas/Panel/LastAction"), "Last Action\nDebug Panel Closed");
}

TEST_F(DebugManagerTest, TheSliderDrivesTheTimeScaleOnlyWhileThePanelIsOpen) {
    Load(kScene);
    engine::Slider* slider = Slider();
    // The panel has not been opened yet, so nothing of the manager's listens: the slider moves
    // from 1 to 2 while the time scale stays at 1.
    slider->SetValue(2.0f);
    EXPECT_EQ(TimeScale(), 1.0f);

    manager->OpenDebugMenu();
    // Opening twice without closing attaches the listener twice.
    manager->OpenDebugMenu();
    // Nothing else in kScene listens to this slider, so the manager's count and the slider's own
    // count must agree.
    EXPECT_EQ(manager->SliderListenerCount(), 2u);
    EXPECT_EQ(slider->ValueChanged.ListenerCount(), 2u);
    // Both attached listeners run on this move. Each sets the scale to the slider's value and does
    // not multiply by it, so the result is 1.5 however many are attached.
    slider->SetValue(1.5f);
    EXPECT_EQ(TimeScale(), 1.5f);
    EXPECT_EQ(TextOf("Canvas/Panel/TimeScale"), "Current Time Scale : 1.5");
    EXPECT_EQ(TextOf("Canvas/Panel/LastAction"), "Last Action\nTime Scale set to : 1.5");
    slider->SetValue(3.0f);
    // The label keeps one decimal even for whole numbers, so 3 is shown as 3.0.
    EXPECT_EQ(TextOf("Canvas/Panel/TimeScale"), "Current Time Scale : 3.0");

    // One close takes every attachment away.
    manager->CloseDebugMenu();
    EXPECT_EQ(slider->ValueChanged.ListenerCount(), 0u);
    slider->SetValue(0.5f);
    // 3.0 is the last value set while the panel was open: closing does not restore normal speed.
    EXPECT_EQ(TimeScale(), 3.0f);
    EXPECT_EQ(TextOf("Canvas/Panel/TimeScale"), "Current Time Scale : 3.0");
}

TEST_F(DebugManagerTest, ValuesBelowZeroStopTimeAndShowZero) {
    Load(kScene);
    // The slider's range starts at 0, so the negative value is handed straight to the operation.
    // -0.7 becomes 0, and both texts show the limited value, not the one passed in. The call works
    // with the panel closed.
    ASSERT_TRUE(manager->InvokeOperation("OnTimeScaleValueChanged", -0.7f));
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(TextOf("Canvas/Panel/TimeScale"), "Current Time Scale : 0.0");
    EXPECT_EQ(TextOf("Canvas/Panel/LastAction"), "Last Action\nTime Scale set to : 0.0");
}

// The recorder listens after the manager, so it sees what the manager's listener wrote, if it ran.
TEST_F(DebugManagerTest, ResetTimeScaleRunsTheListenerOnlyWithThePanelOpen) {
    Load(kScene);
    engine::Slider* slider = Slider();
    manager->OpenDebugMenu();
    // Moves the slider away from 1, so that the reset has a change to announce through
    // ValueChanged.
    slider->SetValue(2.5f);
    std::vector<std::string> seen;
    // Closing the panel removes only the manager's own listeners, so this recorder stays attached
    // for the second half of the test.
    slider->ValueChanged.Add([&](float) { seen.push_back(TextOf("Canvas/Panel/LastAction")); });

    manager->ResetTimeScale();
    // The recorder sees "set to" and not "reset to": the manager's listener has run by then, and
    // the reset writes its own message only after moving the slider.
    EXPECT_EQ(seen, std::vector<std::string>({"Last Action\nTime Scale set to : 1.0"}));

    manager->CloseDebugMenu();
    // With the panel closed this moves the slider alone, so the direct call below is needed to
    // bring the time scale to 2.5 as well.
    slider->SetValue(2.5f);
    // Drops the entry that the SetValue above has just recorded, so that only the reset's own
    // notification is left to check.
    seen.clear();
    ASSERT_TRUE(manager->InvokeOperation("OnTimeScaleValueChanged", 2.5f));
    manager->ResetTimeScale();
    // The slider going from 2.5 to 1 still notifies the recorder, but the manager's listener is
    // gone, so the text is the one left by the direct call. The expectations below show that the
    // reset sets the time scale and the label itself.
    EXPECT_EQ(seen, std::vector<std::string>({"Last Action\nTime Scale set to : 2.5"}));
    EXPECT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(TextOf("Canvas/Panel/TimeScale"), "Current Time Scale : 1.0");
    EXPECT_EQ(TextOf("Canvas/Panel/LastAction"), "Last Action\nTime Scale reset to : 1.0");
}

TEST_F(DebugManagerTest, ResetSavedDataWipesEveryKeyAndTellsTheScene) {
    Load(kScene);
    engine::SettingsStore& settings = harness.GetRuntime().Settings();
    // An integer, a string and a float, so the wipe is checked across different kinds of value.
    settings.SetInt("Level", 4);
    settings.SetString("TutorialPlayed", "true");
    settings.SetFloat("Volume", 0.5f);
    ASSERT_TRUE(manager->InvokeOperation("ResetSavedData"));
    for (const char* key : {"Level", "TutorialPlayed", "Volume"})
        EXPECT_FALSE(settings.HasKey(key)) << key;
    // The wipe reached the file, not only the memory.
    engine::SettingsStore reread(settings.File());
    EXPECT_FALSE(reread.HasKey("Level"));
    EXPECT_EQ(harness.Find<Receiver>("Receiver")->resets, 1);
    EXPECT_EQ(TextOf("Canvas/Panel/LastAction"), "Last Action\nReset saved data");
}

TEST_F(DebugManagerTest, WithoutItsOptionalPartsEveryOperationStillDoesTheRest) {
    Load(kBareScene);
    // Gone stands before Marker in gizmoObjects, so the manager meets the missing entry first.
    // Marker still following the state below shows that the entry is passed over and does not end
    // the work.
    harness.GetScene().Destroy(harness.GetScene().Find("Gone"));
    harness.Advance();
    manager->OpenDebugMenu();
    EXPECT_TRUE(manager->IsDebugMenuOpen());
    EXPECT_FALSE(Marker()->ActiveSelf());
    manager->ToggleGizmosVisibility();
    EXPECT_EQ(TextOf("Canvas/Panel/Gizmos"), "Gizmos\nON");
    EXPECT_TRUE(Marker()->ActiveSelf());
    // This scene has no slider, so the operation is called directly, and the reset below must
    // bring the scale back to 1 without one.
    manager->OnTimeScaleValueChanged(2.0f);
    EXPECT_EQ(TimeScale(), 2.0f);
    manager->ResetTimeScale();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(TextOf("Canvas/Panel/TimeScale"), "Current Time Scale : 1.0");
    // With no last-action label, level-name label or onDataReset binding, these calls have nowhere
    // to report. The test asks only that they return and that the panel then closes.
    manager->ResetSavedData();
    manager->SetCurrentLevelName("Level 2");
    manager->CloseDebugMenu();
    EXPECT_FALSE(manager->IsDebugMenuOpen());
}

TEST_F(DebugManagerTest, TheDebugKeyOpensThePanelAndThenClosesIt) {
    DeveloperTools::Enable(harness.GetRuntime());
    Load(kScene);
    // The result is true when the key closes the panel as well as when it opens it, so it means
    // the key was handled, not that the panel is open.
    ASSERT_TRUE(ToggleDebugMenu(harness.GetScene()));
    EXPECT_TRUE(manager->IsDebugMenuOpen());
    ASSERT_TRUE(ToggleDebugMenu(harness.GetScene()));
    EXPECT_FALSE(manager->IsDebugMenuOpen());
    EXPECT_EQ(TextOf("Canvas/Panel/LastAction"), "Last Action\nDebug Panel Closed");
}

TEST_F(DebugManagerTest, WithoutTheDeveloperToolsTheDebugKeyOpensNothing) {
    Load(kScene);
    // The scene does hold a manager, so the refusal comes from the developer tools not being
    // enabled.
    EXPECT_FALSE(ToggleDebugMenu(harness.GetScene()));
    EXPECT_FALSE(manager->IsDebugMenuOpen());
}

// The tools are enabled here, so only the absent manager can explain the false result. No
// component types are registered because the scene's one object has no components.
TEST(DebugKey, ASceneWithoutADebugManagerIgnoresIt) {
    engine::Harness harness;
    DeveloperTools::Enable(harness.GetRuntime());
    ASSERT_TRUE(harness.LoadSceneText(R"({ "objects": [ { "name": "Empty" } ] })"));
    EXPECT_FALSE(ToggleDebugMenu(harness.GetScene()));
}

}  // namespace
}  // namespace tools
