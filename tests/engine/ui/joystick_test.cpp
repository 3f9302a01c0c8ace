// The on-screen joystick: deflection in [-1, 1], dead zone, handle, and the order of its pointer
// notifications relative to its own state, as the player's racer relies on it; one finger owning it; the
// floating joystick whose background comes to the finger anywhere in its zone.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/joystick.h"
#include "ui_test_scene.h"

namespace engine {
namespace {

// What a listener saw at the moment it was called.
struct Sighting {
    std::string event;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    // The handle's anchoredPosition, which is zero while the handle rests in the middle.
    glm::vec2 handleAt{0.0f};
};

// Puts a fixed joystick with a handle on the screen and records what its listeners could read at
// the moment they were called. Tests then compare these sightings with the state after the touch,
// which shows on which side of the state change the event came.
class JoystickTest : public ::testing::Test {
protected:
    // In screen pixels. On the default screen a pixel counts as one canvas unit, so an offset of
    // 50 from here is half the radius.
    static constexpr glm::vec2 kCentre{300.0f, 300.0f};

    // The screen is a parameter so that ScaledJoystickTest can run the same setup on a larger one.
    explicit JoystickTest(glm::vec2 screen = {1000.0f, 2000.0f}) : ui(screen) {}

    void SetUp() override {
        GameObject& object = ui.Target("Joystick", kCentre, {200, 200});  // radius 100 units
        joystick = object.AddComponent<Joystick>();
        GameObject& knob = ui.harness.GetScene().CreateObject("Handle", &object.GetTransform());
        handle = knob.AddComponent<RectTransform>();
        handle->sizeDelta = {80, 80};
        joystick->handle = handle;
        // Added before a test body runs, so each press and release the joystick accepts in a test
        // leaves one entry in seen.
        joystick->OnPointerDownEvent.Add([this] { Saw("down"); });
        joystick->OnPointerUpEvent.Add([this] { Saw("up"); });
    }

    // Copies the values during the call. Reading them after the press would show the final state
    // whatever the order had been.
    void Saw(const std::string& event) {
        seen.push_back({event, joystick->Horizontal(), joystick->Vertical(), handle->anchoredPosition});
    }

    // The pointers below refer to components in this scene and are of use only while those objects
    // exist.
    testing::UiScene ui;
    Joystick* joystick = nullptr;
    RectTransform* handle = nullptr;
    std::vector<Sighting> seen;
};

TEST_F(JoystickTest, DownEventComesBeforeTheTouchIsProcessed) {
    ui.pointer.Down(kCentre + glm::vec2{50, 0});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].event, "down");
    // Still zero although the finger is 50 units off centre, because listeners run before the
    // joystick works out the deflection.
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
    // The offset (80, 60) is exactly 100 long, so it sits on the edge of the circle and horizontal
    // should be 0.8. The check makes sure there is something to reset.
    ASSERT_GT(joystick->Horizontal(), 0.5f);
    ui.pointer.Up(kCentre + glm::vec2{80, 60});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].event, "up");
    // On release the order is the other way round from the press: state and handle are already
    // back at zero when the listener runs.
    EXPECT_EQ(seen[1].horizontal, 0.0f);
    EXPECT_EQ(seen[1].vertical, 0.0f);
    EXPECT_EQ(seen[1].handleAt, (glm::vec2{0, 0}));
    EXPECT_EQ(joystick->Direction(), (glm::vec2{0, 0}));
}

TEST_F(JoystickTest, ReleaseOutsideTheJoystickStillResetsIt) {
    ui.pointer.Down(kCentre);
    // The offset is (600, 1600), far beyond the radius, so the direction keeps its angle and is
    // cut to length 1.
    ui.pointer.DragTo({900, 1900}, 3);
    EXPECT_NEAR(glm::length(joystick->Direction()), 1.0f, 1e-5f);
    ui.pointer.Up({900, 1900});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].event, "up");
    EXPECT_EQ(joystick->Horizontal(), 0.0f);
}

TEST_F(JoystickTest, PointerUpWithoutTouchDataResetsAndNotifies) {
    ui.pointer.Down(kCentre + glm::vec2{-40, 30});
    ASSERT_NE(joystick->Horizontal(), 0.0f);
    // A null event stands for a release that no finger made. It must reset and notify like a real
    // one.
    joystick->OnPointerUp(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].event, "up");
    EXPECT_EQ(seen[1].horizontal, 0.0f);
    EXPECT_EQ(seen[1].handleAt, (glm::vec2{0, 0}));
    // Also when no finger is down at all (a race start resets the control this way).
    joystick->OnPointerUp(nullptr);
    // One down and two ups: the reset notifies even when there was nothing left to reset, so a
    // listener can hear an up without a down before it.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(JoystickTest, DeflectionStaysInsideTheUnitCircle) {
    ui.pointer.Down(kCentre);
    ui.pointer.DragTo(kCentre + glm::vec2{250, 0});
    // 250 / 100 is 2.5, cut to 1, and the handle stops at the radius, 100 units out.
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 1.0f);
    EXPECT_EQ(handle->anchoredPosition, (glm::vec2{100, 0}));
    ui.pointer.DragTo(kCentre + glm::vec2{-300, -300});
    // The offset (-3, -3) in radii is scaled to length 1, giving about -0.707 on both axes.
    // Clamping each axis by itself would give -1 and -1.
    EXPECT_NEAR(joystick->Horizontal(), -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(joystick->Vertical(), -std::sqrt(0.5f), 1e-5f);
    ui.pointer.DragTo(kCentre + glm::vec2{0, 30});
    EXPECT_NEAR(joystick->Horizontal(), 0.0f, 1e-6f);
    // Back inside the circle the deflection follows the finger again at once, 30 / 100, with
    // nothing left over from the earlier overshoot.
    EXPECT_NEAR(joystick->Vertical(), 0.3f, 1e-6f);
}

TEST_F(JoystickTest, DeadZoneZeroesSmallDeflectionsWithoutRescalingLargerOnes) {
    joystick->deadZone = 0.2f;
    ui.pointer.Down(kCentre + glm::vec2{15, 0});
    // 15 units are a deflection of 0.15, below the dead zone of 0.2, so both the direction and the
    // handle stay at zero.
    EXPECT_EQ(joystick->Direction(), (glm::vec2{0, 0}));
    EXPECT_EQ(handle->anchoredPosition, (glm::vec2{0, 0}));
    ui.pointer.DragTo(kCentre + glm::vec2{25, 0});
    // 25 units give 0.25 as they stand. Rescaling from the edge of the dead zone would give (0.25
    // - 0.2) / 0.8 = 0.0625 instead.
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.25f);
}

TEST_F(JoystickTest, HandleRangeAndAxisOptions) {
    joystick->handleRange = 0.5f;
    joystick->axisOptions = Joystick::AxisOptions::Horizontal;
    ui.pointer.Down(kCentre + glm::vec2{60, 60});
    // handleRange does not touch the reported value, which stays 60 / 100.
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.6f);
    EXPECT_FLOAT_EQ(joystick->Vertical(), 0.0f);
    // The handle's travel is scaled: 0.6 of the 100 unit radius times 0.5 is 30. Its y stays zero
    // because the vertical axis is switched off before the handle is placed.
    EXPECT_NEAR(handle->anchoredPosition.x, 30.0f, 1e-4f);
    EXPECT_EQ(handle->anchoredPosition.y, 0.0f);
    ui.pointer.Up(kCentre);
    joystick->axisOptions = Joystick::AxisOptions::Vertical;
    ui.pointer.Down(kCentre + glm::vec2{60, -20});
    // With the vertical option the 60 units sideways are dropped and -20 / 100 is kept.
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.0f);
    EXPECT_FLOAT_EQ(joystick->Vertical(), -0.2f);
}

TEST_F(JoystickTest, UnsubscribedListenersHearNothing) {
    int extra = 0;
    // The token is what identifies a listener for removal, so whoever wants to unsubscribe has to
    // keep it.
    const ListenerToken token = joystick->OnPointerDownEvent.Add([&] { ++extra; });
    ui.pointer.Tap(kCentre);
    EXPECT_EQ(extra, 1);
    EXPECT_TRUE(joystick->OnPointerDownEvent.Remove(token));
    // A token works once; the second Remove finds nothing and returns false.
    EXPECT_FALSE(joystick->OnPointerDownEvent.Remove(token));
    ui.pointer.Tap(kCentre);
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(seen.size(), 4u);  // the fixture's listeners still hear both taps
}

TEST_F(JoystickTest, ASecondFingerNeitherTakesNorReleasesIt) {
    ui.pointer.Down(kCentre + glm::vec2{0, 50}, 0);
    ui.pointer.Down(kCentre + glm::vec2{-80, 0}, 1);
    ui.pointer.DragTo(kCentre + glm::vec2{-90, -10}, 1, 1);
    // Finger 1 was dragged to (-90, -10), yet the values are still those of finger 0, which
    // pressed 50 units above the centre.
    EXPECT_FLOAT_EQ(joystick->Vertical(), 0.5f);
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.0f);
    ui.pointer.Up(kCentre, 1);
    ASSERT_EQ(seen.size(), 1u) << "only the first finger's press was heard";
    // The other finger's release leaves the owner in place, so finger 0 can go on steering.
    EXPECT_EQ(joystick->HoldingPointer(), std::optional<int32_t>(0));
    ui.pointer.DragTo(kCentre + glm::vec2{30, 0}, 1, 0);
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.3f);
    ui.pointer.Up(kCentre, 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].event, "up");
    // Empty again once the owner has lifted, which frees the joystick for the next press.
    EXPECT_FALSE(joystick->HoldingPointer());
}

TEST_F(JoystickTest, AfterAResetWithoutTouchDataTheHeldFingerMovesAndLiftsNothing) {
    ui.pointer.Down(kCentre + glm::vec2{0, 50});
    joystick->OnPointerUp(nullptr);
    ui.pointer.DragTo(kCentre + glm::vec2{0, 90});
    // The reset gave up the finger, so its drag to 90 units up is ignored rather than read as 0.9,
    // even though the finger never left the screen.
    EXPECT_EQ(joystick->Direction(), (glm::vec2{0, 0}));
    ui.pointer.Up(kCentre + glm::vec2{0, 90});
    ASSERT_EQ(seen.size(), 2u) << "the reset's up, and no second one at the real release";
    // A fresh press is the joystick's again.
    ui.pointer.Down(kCentre + glm::vec2{0, -40});
    EXPECT_FLOAT_EQ(joystick->Vertical(), -0.4f);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(JoystickTest, HiddenJoystickTakesNoTouch) {
    joystick->GetGameObject().SetActive(false);
    ui.pointer.Down(kCentre + glm::vec2{50, 0});
    // Not even the down listener runs, so the press never reached the inactive object.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(joystick->Horizontal(), 0.0f);
}

// Deflection is measured in canvas units: on a screen twice the reference, 100 pixels are half a radius.
class ScaledJoystickTest : public JoystickTest {
protected:
    ScaledJoystickTest() : JoystickTest({2000.0f, 4000.0f}) {}
};

TEST_F(ScaledJoystickTest, DeflectionInCanvasUnits) {
    auto* scaler = ui.canvasObject->AddComponent<CanvasScaler>();
    // A 2000 x 4000 screen over a 1000 x 2000 reference makes one canvas unit two pixels.
    scaler->referenceResolution = {1000.0f, 2000.0f};
    ui.pointer.Down(kCentre * 2.0f + glm::vec2{100, 0});
    // 100 pixels are 50 units, half of the 100 unit radius. Measured in pixels the result would
    // have been 1.
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.5f);
    EXPECT_EQ(handle->anchoredPosition, (glm::vec2{50, 0}));
}

// A floating joystick on a 1000 x 2000 screen: its zone the lower two thirds, its background (200 across)
// idling at (500, 330) with a handle inside.
class FloatingJoystickTest : public ::testing::Test {
protected:
    static constexpr glm::vec2 kIdleCentre{500.0f, 330.0f};
    // Both alphas lie below 1 and differ from each other, so a fade that overwrote them instead of
    // scaling them would show in the checks.
    static constexpr float kBaseAlpha = 0.4f;
    static constexpr float kHandleAlpha = 0.9f;

    void SetUp() override {
        // Centred at y 666.7 and 1333.3 high, the zone covers the full width from the bottom edge
        // up to y 1333.3.
        GameObject& zone = ui.Target("Joystick", {500.0f, 2000.0f / 3.0f}, {1000.0f, 4000.0f / 3.0f});
        // Invisible, yet it still catches the pointer, since raycasting does not look at alpha.
        zone.GetComponent<Image>()->color = {1, 1, 1, 0};
        GameObject& baseObject = ui.Element("Base", kIdleCentre, {200, 200}, &zone);
        base = baseObject.GetComponent<RectTransform>();
        auto* circle = baseObject.AddComponent<Image>();
        circle->color = {1, 1, 1, kBaseAlpha};
        // With circle and dot left out of raycasting, the zone's own image is what catches the
        // finger. A circle hanging over the zone's edge therefore adds nothing to the touch area.
        circle->isRaycastTarget = false;
        GameObject& knob = ui.harness.GetScene().CreateObject("Handle", &baseObject.GetTransform());
        handle = knob.AddComponent<RectTransform>();
        handle->sizeDelta = {80, 80};
        auto* dot = knob.AddComponent<Image>();
        dot->color = {1, 1, 1, kHandleAlpha};
        dot->isRaycastTarget = false;
        joystick = zone.AddComponent<Joystick>();
        joystick->isFloating = true;
        joystick->idleOpacity = 0.5f;
        joystick->background = base;
        joystick->handle = handle;
        // Each event adds its name and a space, so order and number can be compared as one string.
        joystick->OnPointerDownEvent.Add([this] { events += "down "; });
        joystick->OnPointerUpEvent.Add([this] { events += "up "; });
    }

    glm::vec2 BaseCentre() const { return base->ScreenRect().Center(); }
    float BaseAlpha() const { return base->GetGameObject().GetComponent<Image>()->color.w; }
    float HandleAlpha() const { return handle->GetGameObject().GetComponent<Image>()->color.w; }

    testing::UiScene ui;
    Joystick* joystick = nullptr;
    RectTransform* base = nullptr;
    RectTransform* handle = nullptr;
    std::string events;
};

TEST_F(FloatingJoystickTest, APressInTheLowerTwoThirdsBringsTheBackgroundUnderTheFinger) {
    struct Case {
        glm::vec2 press;
        bool isTaken;
    };
    // The zone ends at y 1333.3, so 1320 and 1340 test the two sides of its upper edge.
    const std::vector<Case> cases = {
        {{200, 1000}, true},   // far from where it idles
        {{940, 60}, true},     // a bottom corner
        {{500, 1320}, true},   // just under a third from the top
        {{500, 1340}, false},  // just over it
        {{100, 1900}, false},  // the top third
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.press.x) + ", " + std::to_string(c.press.y));
        events.clear();
        ui.pointer.Down(c.press);
        if (c.isTaken) {
            EXPECT_EQ(events, "down ");
            // The background is not pushed back onto the screen: for the press at (940, 60) its
            // right edge reaches x 1040 and its bottom edge y -40.
            EXPECT_NEAR(glm::distance(BaseCentre(), c.press), 0.0f, 1e-3f);
            EXPECT_EQ(joystick->Direction(), (glm::vec2{0, 0})) << "a press alone does not deflect";
            ui.pointer.DragTo(c.press + glm::vec2{0, 60});
            // Deflection counts from where the finger came down, 60 / 100, not from the idle
            // centre.
            EXPECT_FLOAT_EQ(joystick->Vertical(), 0.6f);
            EXPECT_NEAR(glm::distance(BaseCentre(), c.press), 0.0f, 1e-3f) << "the drag leaves it there";
            EXPECT_NEAR(glm::distance(handle->anchoredPosition, glm::vec2(0, 60)), 0.0f, 1e-3f);
        } else {
            EXPECT_EQ(events, "");
            EXPECT_EQ(BaseCentre(), kIdleCentre);
            // From (500, 1340) this drag ends at y 1280, inside the zone. It still must not start
            // the joystick, because the press decides who owns the finger.
            ui.pointer.DragTo(c.press + glm::vec2{0, -60});
            EXPECT_EQ(joystick->Direction(), (glm::vec2{0, 0}));
        }
        ui.pointer.Up(c.press);
        EXPECT_EQ(events, c.isTaken ? "down up " : "");
        EXPECT_EQ(BaseCentre(), kIdleCentre) << "back where it idles";
        EXPECT_EQ(handle->anchoredPosition, (glm::vec2{0, 0}));
    }
}

TEST_F(FloatingJoystickTest, ASecondFingerDoesNotStealIt) {
    ui.pointer.Down({200, 1000}, 0);
    ui.pointer.Down({800, 500}, 1);
    // The second press also lies in the zone, so it is refused because of the first finger and not
    // because of its place.
    EXPECT_EQ(events, "down ");
    EXPECT_NEAR(glm::distance(BaseCentre(), glm::vec2(200, 1000)), 0.0f, 1e-3f);
    ui.pointer.DragTo({800, 600}, 1, 1);
    EXPECT_EQ(joystick->Direction(), (glm::vec2{0, 0}));
    ui.pointer.Up({800, 600}, 1);
    EXPECT_EQ(events, "down ");
    EXPECT_NEAR(glm::distance(BaseCentre(), glm::vec2(200, 1000)), 0.0f, 1e-3f);
    ui.pointer.DragTo({250, 1000}, 1, 0);
    // Finger 0 moved from x 200 to 250, which is 50 / 100 from the place it pressed.
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.5f);
    ui.pointer.Up({250, 1000}, 0);
    EXPECT_EQ(events, "down up ");
    // Once the first has let go, the next finger's press is taken.
    ui.pointer.Down({700, 400}, 1);
    EXPECT_EQ(events, "down up down ");
    EXPECT_NEAR(glm::distance(BaseCentre(), glm::vec2(700, 400)), 0.0f, 1e-3f);
}

TEST_F(FloatingJoystickTest, FaintWhileIdleAndFullWhileHeld) {
    joystick->OnPointerUp(nullptr);  // as a race start resets it
    // The idle opacity multiplies each image's own alpha: 0.4 becomes 0.2 here and 0.9 becomes
    // 0.45 for the handle.
    EXPECT_FLOAT_EQ(BaseAlpha(), kBaseAlpha * 0.5f);
    EXPECT_FLOAT_EQ(HandleAlpha(), kHandleAlpha * 0.5f);
    ui.pointer.Down({300, 900});
    EXPECT_FLOAT_EQ(BaseAlpha(), kBaseAlpha);
    EXPECT_FLOAT_EQ(HandleAlpha(), kHandleAlpha);
    ui.pointer.Up({300, 900});
    // Again 0.2 and not 0.1: the fade starts from the original alpha each time, so repeated holds
    // do not make it fainter.
    EXPECT_FLOAT_EQ(BaseAlpha(), kBaseAlpha * 0.5f);
    // A reset in the middle of a hold (the stone pose) sends it back faint, too.
    ui.pointer.Down({300, 900});
    joystick->OnPointerUp(nullptr);
    EXPECT_EQ(BaseCentre(), kIdleCentre);
    EXPECT_FLOAT_EQ(BaseAlpha(), kBaseAlpha * 0.5f);
}

// A press on the zone's very edge centres the 200 wide background there, so it can reach 100 units
// past the zone on each side. That takes x from 0..1000 to -100..1100, and the top from 1333.3 to
// 1433.3.
TEST_F(FloatingJoystickTest, ItsReachIsTheZoneGrownByHalfTheBackground) {
    const UiRect reach = joystick->ReachScreenRect();
    EXPECT_NEAR(reach.min.x, -100.0f, 1e-3f);
    EXPECT_NEAR(reach.min.y, -100.0f, 1e-3f);
    EXPECT_NEAR(reach.max.x, 1100.0f, 1e-3f);
    EXPECT_NEAR(reach.max.y, 4000.0f / 3.0f + 100.0f, 1e-2f);
}

}  // namespace
}  // namespace engine
