// Pointer routing: the topmost target under the pointer takes the press, notifications bubble to parents,
// drags follow the pressed object, exits come as the pointer leaves; and the frame's input state.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/immediate_gui.h"
#include "engine/ui/input.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/recording_gui.h"
#include "engine/ui/ui_event_system.h"
#include "ui_test_scene.h"

namespace engine {
namespace {

// Presses, moves and releases made through the scene's pointer helper are routed to probes, which
// write each notification they receive into one trace that the tests compare in order. The routing
// tests build overlapping, nested or neighbouring targets and check who was told what, with which
// position and delta. The InputStateFrames tests look at the per-frame pointer state beneath that,
// partly without a scene. The last test adds a developer GUI button and checks that a press on it
// stays away from the game's UI.
struct Notification {
    std::string what;  // "Name:kind"
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
};

// Takes every pointer notification and writes it into a trace shared by all probes of a test.
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IPointerEnterHandler,
              public IPointerExitHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
    ENGINE_COMPONENT("Probe")
public:
    // Has to be set before the first notification, since Note writes straight through it. Probed
    // sets it right after adding the probe.
    std::shared_ptr<std::vector<Notification>> trace;
    // Optional reaction to a press, used to change the scene in the middle of a notification.
    std::function<void()> onDown;

    void OnPointerDown(const PointerEventData& data) override {
        // Noted before onDown runs, so the press is in the trace even if onDown destroys this
        // object.
        Note("down", data);
        if (onDown)
            onDown();
    }
    void OnPointerUp(const PointerEventData& data) override { Note("up", data); }
    void OnPointerClick(const PointerEventData& data) override { Note("click", data); }
    void OnPointerEnter(const PointerEventData& data) override { Note("enter", data); }
    void OnPointerExit(const PointerEventData& data) override { Note("exit", data); }
    void OnBeginDrag(const PointerEventData& data) override { Note("begin-drag", data); }
    void OnDrag(const PointerEventData& data) override { Note("drag", data); }
    void OnEndDrag(const PointerEventData& data) override { Note("end-drag", data); }

private:
    // Stores the position and delta of this very notification, so a test can tell which move
    // caused it.
    void Note(const std::string& kind, const PointerEventData& data) {
        trace->push_back({Name() + ":" + kind, data.position, data.delta});
    }
};

class PointerRouting : public ::testing::Test {
protected:
    testing::UiScene ui;
    // Shared between the fixture and its probes, so the entries outlive a probe that is destroyed
    // during a test.
    std::shared_ptr<std::vector<Notification>> trace = std::make_shared<std::vector<Notification>>();

    // A pointer target with a probe, `size` pixels around `centre`.
    GameObject& Probed(const std::string& name, glm::vec2 centre, glm::vec2 size,
                       GameObject* parent = nullptr) {
        GameObject& object = ui.Target(name, centre, size, parent);
        object.AddComponent<Probe>()->trace = trace;
        return object;
    }
    // Just the names, in the order they arrived, for comparing a whole sequence at once.
    std::vector<std::string> Trace() const {
        std::vector<std::string> names;
        for (const Notification& note : *trace)
            names.push_back(note.what);
        return names;
    }
    // Returns copies of the entries whose full "Name:kind" matches; an empty result means it never
    // happened.
    std::vector<Notification> Only(const std::string& what) const {
        std::vector<Notification> found;
        for (const Notification& note : *trace) {
            if (note.what == what)
                found.push_back(note);
        }
        return found;
    }
};

TEST_F(PointerRouting, TopmostTargetTakesThePressAndTheClick) {
    Probed("Back", {200, 200}, {200, 200});
    Probed("Front", {250, 250}, {100, 100});  // later sibling: drawn above Back

    // Front covers 200 to 300 on both axes and Back 100 to 300, so this point lies in both. Back
    // must hear nothing.
    ui.pointer.Tap({260, 260});
    // A finger has no hover of its own: enter comes with the press, and exit follows the click
    // once the finger is lifted.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Front:enter", "Front:down", "Front:up", "Front:click",
                                                 "Front:exit"}));
    trace->clear();
    ui.pointer.Tap({120, 120});  // only Back lies here
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"Back:enter", "Back:down", "Back:up", "Back:click", "Back:exit"}));
    trace->clear();
    ui.pointer.Tap({900, 900});  // nothing here
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(ui.pointer.System().Raycast({900, 900}), nullptr);
}

struct TopmostCase {
    std::string name;
    // Runs after Back and Front exist and before the press, and changes the one thing the case is
    // about.
    std::function<void(GameObject& front, testing::UiScene& ui)> arrange;
    std::string receiver;  // who takes the press at the overlap; empty: nobody
};

// GoogleTest finds this by name and uses it to print the parameter. Without it a failure would
// show the struct as raw bytes.
void PrintTo(const TopmostCase& c, std::ostream* out) {
    *out << c.name;
}

class TopmostTable : public PointerRouting, public ::testing::WithParamInterface<TopmostCase> {};

TEST_P(TopmostTable, PressAtTheOverlapGoesTo) {
    Probed("Back", {200, 200}, {200, 200});
    GameObject& front = Probed("Front", {250, 250}, {100, 100});
    GetParam().arrange(front, ui);
    ui.pointer.Down({260, 260});
    // For an empty receiver this looks for ":down", which no named probe writes. That is why the
    // total below decides that case.
    const std::vector<Notification> downs = Only(GetParam().receiver + ":down");
    size_t total = 0;
    for (const Notification& note : *trace)
        total += note.what.ends_with(":down") ? 1 : 0;
    if (GetParam().receiver.empty()) {
        EXPECT_EQ(total, 0u);
    } else {
        EXPECT_EQ(downs.size(), 1u);
        // Together with the line above: the expected object got the press and no other probe got
        // one as well.
        EXPECT_EQ(total, 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, TopmostTable,
    ::testing::Values(
        TopmostCase{"front_as_is", [](GameObject&, testing::UiScene&) {}, "Front"},
        TopmostCase{"front_not_a_target",
                    [](GameObject& front, testing::UiScene&) {
                        front.GetComponent<Image>()->isRaycastTarget = false;
                    },
                    "Back"},
        TopmostCase{"front_inactive", [](GameObject& front, testing::UiScene&) { front.SetActive(false); },
                    "Back"},
        TopmostCase{
            "front_image_disabled",
            [](GameObject& front, testing::UiScene&) { front.GetComponent<Image>()->SetEnabled(false); },
            "Back"},
        // A transparent image still catches the pointer (a faded-out cover blocks taps until it is hidden).
        TopmostCase{"front_transparent",
                    [](GameObject& front, testing::UiScene&) { front.GetComponent<Image>()->color.w = 0.0f; },
                    "Front"},
        // A target with no handler swallows the press: it does not fall through to what lies below.
        TopmostCase{
            "front_without_handler",
            [](GameObject& front, testing::UiScene&) { front.GetComponent<Probe>()->SetEnabled(false); }, ""},
        TopmostCase{"front_on_lower_canvas",
                    [](GameObject& front, testing::UiScene& ui) {
                        GameObject& low = ui.harness.GetScene().CreateObject("LowCanvas");
                        low.AddComponent<Canvas>()->sortOrder = -1;
                        // Front leaves the shared canvas for one with sort order -1, so Back now
                        // lies above it although Front was the later sibling.
                        front.GetTransform().SetParent(&low.GetTransform());
                    },
                    "Back"},
        // Sort order beats creation order: Front's canvas is the older one, but ordered above.
        TopmostCase{
            "front_on_older_higher_canvas",
            [](GameObject&, testing::UiScene& ui) {
                ui.canvas->sortOrder = 5;
                GameObject& newer = ui.harness.GetScene().CreateObject("NewerCanvas");
                newer.AddComponent<Canvas>()->sortOrder = 0;
                // Moves Back to the newer canvas, so the two objects are compared by canvas and no
                // longer by sibling order.
                ui.harness.GetScene().Find("Canvas/Back")->GetTransform().SetParent(&newer.GetTransform());
            },
            "Front"},
        TopmostCase{
            "back_on_newer_canvas_of_same_order",
            [](GameObject&, testing::UiScene& ui) {
                GameObject& newer = ui.harness.GetScene().CreateObject("NewerCanvas");
                // Sort order is left at its default. With equal orders the canvas created later
                // lies on top, so Back wins.
                newer.AddComponent<Canvas>();
                ui.harness.GetScene().Find("Canvas/Back")->GetTransform().SetParent(&newer.GetTransform());
            },
            "Back"}),
    [](const ::testing::TestParamInfo<TopmostCase>& info) { return info.param.name; });

TEST_F(PointerRouting, NotificationsBubbleToTheFirstParentThatTakesThem) {
    GameObject& button = Probed("Button", {300, 300}, {200, 100});
    // A child's centre counts from its parent's bottom-left corner. Button's corner is at (200,
    // 250), which puts the icon at (220, 270), where the tap below lands.
    ui.Target("Icon", {20, 20}, {40, 40}, &button);  // a target without handlers, inside the button

    ui.pointer.Tap({300 - 100 + 20, 300 - 50 + 20});
    // Icon is the topmost target but has no handlers, so each notification goes up to Button.
    // Button hears it once and the click still counts as its own.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Button:enter", "Button:down", "Button:up", "Button:click",
                                                 "Button:exit"}));
}

TEST_F(PointerRouting, ReleaseGoesToThePressedObjectAndClicksOnlyOverIt) {
    Probed("A", {200, 200}, {100, 100});
    Probed("B", {300, 200}, {100, 100});  // touches A's right edge at x = 250

    ui.pointer.Down({200, 200});
    // 30 px from the press, past the drag threshold, and still inside A, which ends at x 250.
    ui.pointer.Move({230, 200});
    ui.pointer.Move({290, 205});
    ui.pointer.Up({290, 205});
    // Enter and exit follow what lies under the finger, while drag, up and end-drag stay with the
    // pressed A. B sees the finger come and go but gets no up, and no one gets a click because the
    // release was not over A.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"A:enter", "A:down", "A:begin-drag", "A:drag", "A:exit",
                                                 "B:enter", "A:drag", "A:up", "A:end-drag", "B:exit"}));
    // The exit reports the move that caused it; every notification its own position.
    const std::vector<Notification> exits = Only("A:exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].position, (glm::vec2{290, 205}));
    // Measured from the previous move at (230, 200), not from the press.
    EXPECT_EQ(exits[0].delta, (glm::vec2{60, 5}));
    EXPECT_TRUE(Only("A:click").empty());
    EXPECT_TRUE(Only("B:up").empty());
}

TEST_F(PointerRouting, DragStartsPastTheThresholdAndDeltasAddUpToTheMovement) {
    Probed("Pad", {500, 500}, {400, 400});
    // The moves below are chosen around this value: the first is 5 px long and the second ends 20
    // px from the press. If the default changes, they have to change too.
    ASSERT_FLOAT_EQ(ui.pointer.System().DragThreshold(), 10.0f);

    ui.pointer.Down({500, 500});
    ui.pointer.Move({504, 503});  // 5 px: not yet a drag
    EXPECT_TRUE(Only("Pad:drag").empty());
    ui.pointer.Move({520, 500});
    ui.pointer.Move({530, 480});
    ui.pointer.Move({530, 480});  // no movement: no drag notification
    ui.pointer.Move({460, 510});
    ui.pointer.Up({460, 510});

    const std::vector<Notification> drags = Only("Pad:drag");
    ASSERT_EQ(drags.size(), 3u);
    // The first drag covers everything since the press, below-threshold moves included.
    EXPECT_EQ(drags[0].delta, (glm::vec2{20, 0}));
    EXPECT_EQ(drags[1].delta, (glm::vec2{10, -20}));
    EXPECT_EQ(drags[2].delta, (glm::vec2{-70, 30}));
    glm::vec2 sum{0.0f};
    for (const Notification& drag : drags)
        sum += drag.delta;
    // The deltas add up to (20 + 10 - 70, 0 - 20 + 30) = (-40, 10), so a handler that sums them
    // ends exactly at the finger.
    EXPECT_EQ(sum, (glm::vec2{460, 510} - glm::vec2{500, 500}));
    EXPECT_EQ(Only("Pad:begin-drag").size(), 1u);
    EXPECT_EQ(Only("Pad:end-drag").size(), 1u);
    // Released over the pressed object: still a click, drag or not.
    EXPECT_EQ(Only("Pad:click").size(), 1u);
    // A press has no earlier position to be measured from, so its delta is zero.
    EXPECT_EQ(Only("Pad:down")[0].delta, (glm::vec2{0, 0}));
}

TEST_F(PointerRouting, ZeroThresholdDragsAtTheFirstMove) {
    Probed("Pad", {500, 500}, {400, 400});
    ui.pointer.System().SetDragThreshold(0.0f);
    ui.pointer.Down({500, 500});
    ui.pointer.Move({501, 500});
    // One pixel is enough here, where the default threshold would have held it back.
    ASSERT_EQ(Only("Pad:drag").size(), 1u);
    EXPECT_EQ(Only("Pad:drag")[0].delta, (glm::vec2{1, 0}));
}

TEST_F(PointerRouting, TwoFingersAreRoutedApart) {
    Probed("Left", {200, 200}, {100, 100});
    Probed("Right", {600, 200}, {100, 100});
    ui.pointer.Down({200, 200}, 0);
    ui.pointer.Down({600, 200}, 1);
    ui.pointer.Up({600, 200}, 1);
    // Finger 1 completes its whole sequence on Right while Left stays pressed and hears nothing of
    // it.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Left:enter", "Left:down", "Right:enter", "Right:down",
                                                 "Right:up", "Right:click", "Right:exit"}));
    // The press is kept for each pointer id, so lifting finger 1 clears its entry and leaves that
    // of finger 0.
    EXPECT_NE(ui.pointer.System().PressedPointer(0), nullptr);
    EXPECT_EQ(ui.pointer.System().PressedPointer(1), nullptr);
    ui.pointer.Up({200, 200}, 0);
    EXPECT_EQ(Only("Left:click").size(), 1u);
}

TEST_F(PointerRouting, HandlerThatDestroysItsObjectEndsThePressQuietly) {
    GameObject& doomed = Probed("Doomed", {200, 200}, {100, 100});
    // Destroys the object at once, while the press is still being delivered to it. The router must
    // not use the object after the handler returns.
    doomed.GetComponent<Probe>()->onDown = [&] { ui.harness.GetScene().DestroyImmediate(&doomed); };
    ui.pointer.Down({200, 200});
    ui.pointer.Move({240, 200});
    ui.pointer.Up({240, 200});
    // The later move covers 40 px and the release lies where the object stood, yet there is no
    // drag, up, click or exit.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Doomed:enter", "Doomed:down"}));
}

TEST_F(PointerRouting, PressIsForgottenWhenTheSceneIsCleared) {
    Probed("Pad", {200, 200}, {100, 100});
    ui.pointer.Down({200, 200});
    // Called directly, with Pad still in the scene. The silence afterwards therefore comes from
    // the forgotten press and not from a missing object.
    ui.pointer.System().OnSceneCleared();
    EXPECT_EQ(ui.pointer.System().PressedPointer(), nullptr);
    ui.pointer.Up({200, 200});
    // Neither up nor click, and no exit either: the clearing itself notifies no one.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Pad:enter", "Pad:down"}));
}

TEST(InputStateFrames, WentDownOnlyInItsFrameAndTapsCountInOne) {
    testing::UiScene ui;
    InputState& input = ui.pointer.System().Input();

    ui.pointer.Down({10, 20});
    EXPECT_TRUE(input.PointerWentDown());
    EXPECT_TRUE(input.IsPointerHeld());
    // The static Input functions read the same state as the event system's own object.
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_EQ(Input::PointerPosition(), (glm::vec2{10, 20}));
    // A new frame clears the went-down flag but not the hold, which lasts until the release.
    ui.harness.Advance();
    EXPECT_FALSE(input.PointerWentDown());
    EXPECT_TRUE(input.IsPointerHeld());
    ui.pointer.Move({30, 40});
    EXPECT_EQ(input.PointerPosition(), (glm::vec2{30, 40}));
    ui.pointer.Up({30, 40});
    EXPECT_TRUE(input.PointerWentUp());
    EXPECT_FALSE(input.IsPointerHeld());
    ui.harness.Advance();
    EXPECT_FALSE(input.PointerWentUp());
    EXPECT_EQ(input.PointerPosition(), (glm::vec2{30, 40}));  // the primary pointer keeps its last position

    // A tap: down and up within one frame still went down in that frame.
    ui.pointer.Tap({50, 50});
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_TRUE(Input::PointerWentUp());
    // Went down and went up are both true while held is false, so code that polls the hold alone
    // would miss a quick tap.
    EXPECT_FALSE(Input::IsPointerHeld());

    // Another finger is not the primary pointer.
    ui.pointer.Down({70, 70}, 3);
    // Without an id the query asks about pointer 0. Code that should react to any finger has to
    // use AnyPointerWentDown.
    EXPECT_FALSE(input.PointerWentDown());
    EXPECT_TRUE(input.PointerWentDown(3));
    EXPECT_TRUE(input.AnyPointerWentDown());
    EXPECT_EQ(input.HeldPointerCount(), 1);
}

TEST(InputStateFrames, RepeatedPressAndStrayReleaseAreDropped) {
    // Used on its own, without an event system, so the test sees exactly what BeginFrame lets
    // through.
    InputState input;
    input.QueuePointerUp({1, 1});  // never pressed
    input.QueuePointerDown({2, 2});
    input.QueuePointerDown({3, 3});  // already held
    input.QueuePointerMove({4, 4});
    const std::vector<PointerInput> accepted = input.BeginFrame();
    // The stray up and the second down are gone. What remains keeps its order, and the move
    // carries its own position, so the dropped (3, 3) leaves no trace.
    EXPECT_EQ(accepted, (std::vector<PointerInput>{{PointerAction::Down, 0, {2, 2}},
                                                   {PointerAction::Move, 0, {4, 4}}}));
    // BeginFrame empties the queue, dropped entries included, so nothing comes back in the next
    // frame.
    EXPECT_EQ(input.QueuedCount(), 0u);
    input.Reset();
    // The accepted down had left pointer 0 held with no up queued, and Reset ends that hold.
    EXPECT_FALSE(input.IsPointerHeld());
}

// A plain harness has no event system, and the static Input must still answer: nothing pressed, no
// state and a default screen size.
TEST(InputStateFrames, NeutralWithoutAnEventSystem) {
    Harness harness;
    EXPECT_FALSE(Input::PointerWentDown());
    EXPECT_FALSE(Input::IsPointerHeld());
    EXPECT_EQ(Input::State(), nullptr);
    // The portrait phone screen the layouts are authored for.
    EXPECT_EQ(Input::ScreenSize(), glm::vec2(1080.0f, 1920.0f));
}

// Draws a developer button over the top-right corner in every GUI pass, like the debug overlay's square.
class CornerButton : public Component {
    ENGINE_COMPONENT("CornerButton")
public:
    int presses = 0;
    void OnGuiPass() override {
        // Current is null when no GUI is installed, and then the button is simply skipped.
        if (ImmediateGui* gui = ImmediateGui::Current()) {
            // GUI space starts at the top left, so on the 1000 px wide screen this is x 900 to
            // 1000 and y 0 to 100, measured downwards.
            if (gui->Button({gui->ScreenWidth() - 100.0f, 0.0f, 100.0f, 100.0f},
                            ImmediateGui::BlackTexture()))
                ++presses;
        }
    }
};

TEST_F(PointerRouting, APressOnADeveloperGuiButtonIsNotTheGameUisToo) {
    Probed("Screen", {500, 1000}, {1000, 2000});  // a full-screen tap target, like TAP TO PLAY
    // The GUI gets the same size as the UI's screen; otherwise the two positions used below would
    // not be the same point.
    auto& gui = GuiHost::Install(ui.harness.GetRuntime()).Use<RecordingGui>(glm::vec2(1000.0f, 2000.0f));
    auto* corner = ui.harness.GetScene().CreateObject("Debug").AddComponent<CornerButton>();
    ui.harness.Advance();
    // One pass runs before the tap. The tap then falls between two passes, so it has to be kept
    // from Screen before the second pass reports the button as pressed.
    gui.RunPass(ui.harness.GetRuntime());

    // The corner is 100 px below the top of a 2000 px screen in the UI's bottom-left space.
    gui.PressAt({950.0f, 50.0f});
    // The same point from below: 2000 - 50 = 1950. The recording GUI and the pointer are each told
    // of the press separately.
    ui.pointer.Tap({950.0f, 1950.0f});
    gui.RunPass(ui.harness.GetRuntime());
    EXPECT_EQ(corner->presses, 1);
    // Screen lies under this point and would otherwise have taken the tap, so an empty trace shows
    // that it was held back entirely, enter and exit included.
    EXPECT_TRUE(Trace().empty());

    ui.pointer.Tap({950.0f, 1850.0f});  // just below the square
    // 1850 is 150 px from the top, past the button's 100, so the tap reaches Screen as usual.
    EXPECT_EQ(Only("Screen:click").size(), 1u);
}

}  // namespace
}  // namespace engine
