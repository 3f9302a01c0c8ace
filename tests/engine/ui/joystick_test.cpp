// The fixed on-screen joystick: deflection in [-1, 1], dead zone, handle, and the order of its pointer
// notifications relative to its own state, as the player's racer relies on it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/joystick.h"
#include "ui_test_scene.h"

namespace engine {
namespace {

// What a listener saw at the moment it was called.
struct Sighting {
    // Either "down" or "up", as passed by the two listeners that the fixture adds.
    std::string event;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    glm::vec2 handleAt{0.0f};
};

// Places a joystick with a handle on a test canvas and records its state at each down and up
// notification. Tests drive it through ui.pointer, then compare the recorded state with the state
// after the call.
class JoystickTest : public ::testing::Test {
protected:
    static constexpr glm::vec2 kCentre{300.0f, 300.0f};

    // The screen size is a parameter so that a derived fixture can run the same set-up at another
    // canvas scale.
    explicit JoystickTest(glm::vec2 screen = {1000.0f, 2000.0f}) : ui(screen) {}

    void SetUp() override {
        // 200 units wide gives a radius of 100, so an offset in units divided by 100 is the
        // expected deflection.
        GameObject& object = ui.Target("Joystick", kCentre, {200, 200});  // radius 100 units
        joystick = object.AddComponent<Joystick>();
        GameObject& knob = ui.harness.GetScene().CreateObject("Handle", &object.GetTransform());
        handle = knob.AddComponent<RectTransform>();
        handle->sizeDelta = {80, 80};
        joystick->handle = handle;
        // These listeners read joystick and handle, so both members are set before the first
        // pointer input can arrive.
        joystick->OnPointerDownEvent.Add([this] { Saw("down"); });
        joystick->OnPointerUpEvent.Add([this] { Saw("up"); });
    }

    // Copies the values at the moment of the call. Reading the joystick after the pointer call
    // would show the final state and hide whether the event came before or after the change.
    void Saw(const std::string& event) {
        seen.push_back({event, joystick->Horizontal(), joystick->Vertical(), handle->anchoredPosition});
    }

    testing::UiScene ui;
    Joystick* joystick = nullptr;
    RectTransform* handle = nullptr;
    std::vector<Sighting> seen;
};

TEST_F(JoystickTest, DownEventComesBeforeTheTouchIsProcessed) {
    ui.pointer.Down(kCentre + glm::vec2{50, 0});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].event, "down");
    EXPECT_EQ(seen[0].horizontal, 0.0f);
    EXPECT_EQ(seen[0].vertical, 0.0f);
    EXPECT_EQ(seen[0].handleAt, (glm::vec2{0, 0}));
    // The press itself deflects: half way to the right.
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(joystick->Vertical(), 0.0f);
    EXPECT_EQ(handle->anchoredPosition, (glm::vec2{50, 0}));
}

TEST_F(JoystickTest, UpEventComesAfterResetAndRecentring) {
    ui.pointer.Down(kCentre + glm::vec2{0, -60});
    ui.pointer.DragTo(kCentre + glm::vec2{80, 60}, 2);
    // Makes sure there is something to reset: the offset (80, 60) has length 100, which puts the
    // horizontal deflection near 0.8.
    ASSERT_GT(joystick->Horizontal(), 0.5f);
    ui.pointer.Up(kCentre + glm::vec2{80, 60});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].event, "up");
    EXPECT_EQ(seen[1].horizontal, 0.0f);
    EXPECT_EQ(seen[1].vertical, 0.0f);
    EXPECT_EQ(seen[1].handleAt, (glm::vec2{0, 0}));
    EXPECT_EQ(joystick->Direction(), (glm::vec2{0, 0}));
}

TEST_F(JoystickTest, ReleaseOutsideTheJoystickStillResetsIt) {
    ui.pointer.Down(kCentre);
    ui.pointer.DragTo({900, 1900}, 3);
    // The offset (600, 1600) is far beyond the radius, so the direction is cut to length 1. The
    // release point is outside the 200 to 400 square, yet the pressed joystick still gets it.
    EXPECT_NEAR(glm::length(joystick->Direction()), 1.0f, 1e-5f);
    ui.pointer.Up({900, 1900});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].event, "up");
    EXPECT_EQ(joystick->Horizontal(), 0.0f);
}

TEST_F(JoystickTest, PointerUpWithoutTouchDataResetsAndNotifies) {
    ui.pointer.Down(kCentre + glm::vec2{-40, 30});
    ASSERT_NE(joystick->Horizontal(), 0.0f);
    joystick->OnPointerUp(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].event, "up");
    EXPECT_EQ(seen[1].horizontal, 0.0f);
    EXPECT_EQ(seen[1].handleAt, (glm::vec2{0, 0}));
    // Also when no finger is down at all (a race start resets the control this way).
    joystick->OnPointerUp(nullptr);
    // One down and two ups: the second up had no press before it and still notifies.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(JoystickTest, DeflectionStaysInsideTheUnitCircle) {
    ui.pointer.Down(kCentre);
    ui.pointer.DragTo(kCentre + glm::vec2{250, 0});
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 1.0f);
    // The handle stops at the radius: an offset of 250 shows as 100.
    EXPECT_EQ(handle->anchoredPosition, (glm::vec2{100, 0}));
    ui.pointer.DragTo(kCentre + glm::vec2{-300, -300});
    // (-300, -300) is about 424 long; cut to length 1, each axis gets about -0.707 and not -1, as
    // the limit is a circle and not a square.
    EXPECT_NEAR(joystick->Horizontal(), -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(joystick->Vertical(), -std::sqrt(0.5f), 1e-5f);
    ui.pointer.DragTo(kCentre + glm::vec2{0, 30});
    EXPECT_NEAR(joystick->Horizontal(), 0.0f, 1e-6f);
    // After the overshoot, 30 units read as 0.3 straight away: deflection follows the current
    // offset from the centre, with nothing carried over from the clamped moves.
    EXPECT_NEAR(joystick->Vertical(), 0.3f, 1e-6f);
}

TEST_F(JoystickTest, DeadZoneZeroesSmallDeflectionsWithoutRescalingLargerOnes) {
    joystick->deadZone = 0.2f;
    ui.pointer.Down(kCentre + glm::vec2{15, 0});
    EXPECT_EQ(joystick->Direction(), (glm::vec2{0, 0}));
    EXPECT_EQ(handle->anchoredPosition, (glm::vec2{0, 0}));
    ui.pointer.DragTo(kCentre + glm::vec2{25, 0});
    // 0.25 comes through unchanged. Rescaling the range above the dead zone would give (0.25 -
    // 0.2) / 0.8, about 0.06.
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.25f);
}

TEST_F(JoystickTest, HandleRangeAndAxisOptions) {
    joystick->handleRange = 0.5f;
    joystick->axisOptions = Joystick::AxisOptions::Horizontal;
    ui.pointer.Down(kCentre + glm::vec2{60, 60});
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.6f);
    EXPECT_FLOAT_EQ(joystick->Vertical(), 0.0f);
    // 0.6 deflection × radius 100 × range 0.5 gives 30. The range shortens the handle's travel and
    // leaves the reported value at 0.6.
    EXPECT_NEAR(handle->anchoredPosition.x, 30.0f, 1e-4f);
    EXPECT_EQ(handle->anchoredPosition.y, 0.0f);
    ui.pointer.Up(kCentre);
    joystick->axisOptions = Joystick::AxisOptions::Vertical;
    ui.pointer.Down(kCentre + glm::vec2{60, -20});
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.0f);
    // The same press has 60 units sideways, which the vertical option drops; -20 of 100 remains.
    EXPECT_FLOAT_EQ(joystick->Vertical(), -0.2f);
}

TEST_F(JoystickTest, UnsubscribedListenersHearNothing) {
    int extra = 0;
    const ListenerToken token = joystick->OnPointerDownEvent.Add([&] { ++extra; });
    ui.pointer.Tap(kCentre);
    EXPECT_EQ(extra, 1);
    EXPECT_TRUE(joystick->OnPointerDownEvent.Remove(token));
    // A token is good for one removal; the second try reports false.
    EXPECT_FALSE(joystick->OnPointerDownEvent.Remove(token));
    ui.pointer.Tap(kCentre);
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(seen.size(), 4u);  // the fixture's listeners still hear both taps
}

TEST_F(JoystickTest, HiddenJoystickTakesNoTouch) {
    joystick->GetGameObject().SetActive(false);
    ui.pointer.Down(kCentre + glm::vec2{50, 0});
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(joystick->Horizontal(), 0.0f);
}

// Deflection is measured in canvas units: on a screen twice the reference, 100 pixels are half a radius.
class ScaledJoystickTest : public JoystickTest {
protected:
    // Twice the reference resolution set in the test below, which gives a canvas scale of 2.
    ScaledJoystickTest() : JoystickTest({2000.0f, 4000.0f}) {}
};

TEST_F(ScaledJoystickTest, DeflectionInCanvasUnits) {
    auto* scaler = ui.canvasObject->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1000.0f, 2000.0f};
    // The joystick's centre at (300, 300) units lies at (600, 600) pixels. The extra 100 pixels
    // are 50 units, half the radius.
    ui.pointer.Down(kCentre * 2.0f + glm::vec2{100, 0});
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.5f);
    EXPECT_EQ(handle->anchoredPosition, (glm::vec2{50, 0}));
}

}  // namespace
}  // namespace engine
