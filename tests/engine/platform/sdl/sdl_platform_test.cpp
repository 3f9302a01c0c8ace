// Window events as the engine's input: mouse and touch as the primary pointer (y turned to the engine's
// bottom-left origin, window coordinates scaled to pixels), Space or Up held as a finger on the joystick
// pushed forward, Escape and F1, the pause while the window has lost focus, and the sizes every frame hands
// to the UI and the cameras.

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/time.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/ui/joystick.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

// Builds SDL events by hand, hands them to the platform layer and reads the result from the
// engine's input state, the joystick, the time scale and the cameras. Pointer and key events take
// effect in two steps: HandleEvent receives them, and the next Advance makes them visible as that
// frame's input, so tests send first and advance before checking. Pause, quit and debug menu
// requests are checked straight after the event, without a frame between.
SDL_Event MouseButton(bool isDown, int x, int y) {
    SDL_Event event{};
    event.type = isDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// Only the scancode is filled in, so keys must be recognised by their physical position, not by
// the character they produce.
SDL_Event Key(bool isDown, SDL_Scancode code, bool isRepeat = false) {
    SDL_Event event{};
    event.type = isDown ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = code;
    event.key.repeat = isRepeat ? 1 : 0;
    return event;
}

// SDL gives touch positions as fractions of the window from the top-left, not in pixels as for the
// mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event Focus(bool isGained) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = isGained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return event;
}

// A 540 x 1170 pixel screen (the window reports half that, as a high-density display does) with a
// 300 x 300 joystick whose centre is 300 pixels above the bottom.
class PlatformInput : public ::testing::Test {
protected:
    // Declared before platform, which is constructed with this scene's runtime.
    testing::UiScene ui{{540.0f, 1170.0f}};
    SdlPlatform platform{ui.harness.GetRuntime(), nullptr};
    Joystick* joystick = nullptr;

    void SetUp() override {
        // Window size first, then drawable size: 540 / 270 and 1170 / 585 give a factor of 2 on
        // both axes.
        platform.SetWindowSize({270, 585}, {540, 1170});
        GameObject& stick = ui.Target("Joystick", {270, 300}, {300, 300});
        joystick = stick.AddComponent<Joystick>();
        ui.harness.Advance();
    }
    void Send(const SDL_Event& event) { platform.HandleEvent(event); }
    const InputState& Input() { return ui.pointer.System().Input(); }
};

TEST_F(PlatformInput, TheMouseIsThePrimaryPointerInEnginePixels) {
    // Window (135, 430) from the top-left is pixel (270, 1170 - 860) from the bottom-left.
    Send(MouseMotion(135, 430));
    Send(MouseButton(true, 135, 430));
    ui.harness.Advance();
    EXPECT_TRUE(Input().PointerWentDown());
    EXPECT_EQ(Input().PointerPosition(), glm::vec2(270, 310));
    EXPECT_TRUE(Input().IsPointerHeld());

    // Window y 400 is pixel 1170 - 800 = 370. The push is measured from the joystick's centre at
    // 300, giving 70, and not from the press at 310, which would give 60.
    Send(MouseMotion(135, 400));
    ui.harness.Advance();
    EXPECT_EQ(Input().PointerPosition(), glm::vec2(270, 370));
    // The joystick follows the drag: 70 of its 150 pixel radius up.
    EXPECT_NEAR(joystick->Vertical(), 70.0f / 150.0f, 1e-4f);

    Send(MouseButton(false, 135, 400));
    ui.harness.Advance();
    EXPECT_TRUE(Input().PointerWentUp());
    EXPECT_FALSE(Input().IsPointerHeld());
    EXPECT_EQ(joystick->Vertical(), 0.0f);
}

TEST_F(PlatformInput, TouchesArePointersAndTheirMouseEchoesAreIgnored) {
    // x is 0.5 * 540 = 270; y is 0.25 * 1170 = 292.5 from the top, so 877.5 from the bottom. SDL's
    // finger number 7 still becomes the primary pointer.
    Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    // The mouse events SDL makes up from the touch must not press a second time.
    SDL_Event echo = MouseButton(true, 135, 146);
    echo.button.which = SDL_TOUCH_MOUSEID;
    Send(echo);
    // The second finger gets the engine's id 1, whatever number SDL gave it.
    Send(Finger(SDL_FINGERDOWN, 9, 0.1f, 0.9f));
    ui.harness.Advance();
    EXPECT_TRUE(Input().IsPointerHeld(kPrimaryPointerId));
    EXPECT_EQ(Input().PointerPosition(kPrimaryPointerId), glm::vec2(270, 877.5f));
    EXPECT_TRUE(Input().IsPointerHeld(1));
    EXPECT_EQ(Input().HeldPointerCount(), 2);

    Send(Finger(SDL_FINGERUP, 7, 0.5f, 0.25f));
    Send(Finger(SDL_FINGERUP, 9, 0.1f, 0.9f));
    ui.harness.Advance();
    EXPECT_EQ(Input().HeldPointerCount(), 0);
}

TEST_F(PlatformInput, SpaceOrUpHeldIsAFingerOnTheJoystickPushedForward) {
    // Each pass releases its key at the end, so the second key starts with no pointer held.
    for (SDL_Scancode key : {SDL_SCANCODE_SPACE, SDL_SCANCODE_UP}) {
        SCOPED_TRACE(SDL_GetScancodeName(key));
        Send(Key(true, key));
        ui.harness.Advance();
        EXPECT_TRUE(Input().PointerWentDown());
        // Full deflection straight up: 1 is the end of the joystick's range, and there is no
        // sideways part.
        EXPECT_FLOAT_EQ(joystick->Vertical(), 1.0f);
        EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.0f);
        // Held keys repeat; a repeat is no new press.
        Send(Key(true, key, true));
        ui.harness.Advance();
        // The went-down flag belongs to a single frame, so a repeat that counted as a press would
        // raise it again.
        EXPECT_FALSE(Input().PointerWentDown());
        EXPECT_FLOAT_EQ(joystick->Vertical(), 1.0f);
        Send(Key(false, key));
        ui.harness.Advance();
        EXPECT_TRUE(Input().PointerWentUp());
        EXPECT_EQ(joystick->Vertical(), 0.0f);
    }
}

TEST_F(PlatformInput, WithBothKeysDownTheFingerLiftsWhenTheLastOneIsReleased) {
    Send(Key(true, SDL_SCANCODE_SPACE));
    Send(Key(true, SDL_SCANCODE_UP));
    ui.harness.Advance();
    // Up is still down, so letting go of Space must not lift the shared finger.
    Send(Key(false, SDL_SCANCODE_SPACE));
    ui.harness.Advance();
    EXPECT_TRUE(Input().IsPointerHeld());
    Send(Key(false, SDL_SCANCODE_UP));
    ui.harness.Advance();
    EXPECT_FALSE(Input().IsPointerHeld());
}

TEST_F(PlatformInput, WithoutAJoystickOnScreenTheKeyTapsTheScreensCentre) {
    joystick->GetGameObject().SetActive(false);
    ui.harness.Advance();
    Send(Key(true, SDL_SCANCODE_SPACE));
    ui.harness.Advance();
    // Half of 540 x 1170.
    EXPECT_EQ(Input().PointerPosition(), glm::vec2(270, 585));
    Send(Key(false, SDL_SCANCODE_SPACE));
    ui.harness.Advance();
    EXPECT_TRUE(Input().PointerWentUp());
}

TEST_F(PlatformInput, TheKeyWaitsWhileTheMouseHoldsThePointer) {
    // Becomes pixel (100, 1170 - 100), far above the joystick, which spans 150 to 450 in height. A
    // nonzero push would mean the key had taken the pointer over.
    Send(MouseButton(true, 50, 50));
    Send(Key(true, SDL_SCANCODE_SPACE));
    ui.harness.Advance();
    EXPECT_EQ(Input().PointerPosition(), glm::vec2(100, 1070));
    EXPECT_EQ(joystick->Vertical(), 0.0f);
    Send(Key(false, SDL_SCANCODE_SPACE));
    ui.harness.Advance();
    // The key's release leaves the mouse's press alone.
    EXPECT_TRUE(Input().IsPointerHeld());
}

TEST_F(PlatformInput, EscapeQuitsAndF1AsksForTheDebugMenuOnce) {
    int asked = 0;
    platform.DebugMenuRequested.Add([&] { ++asked; });
    Send(Key(true, SDL_SCANCODE_F1));
    Send(Key(true, SDL_SCANCODE_F1, true));
    Send(Key(false, SDL_SCANCODE_F1));
    // The repeat and the release add nothing to the one request from the press.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(platform.IsQuitRequested());
    Send(Key(true, SDL_SCANCODE_ESCAPE));
    EXPECT_TRUE(platform.IsQuitRequested());
}

TEST_F(PlatformInput, LosingFocusPausesAndLetsGoOfEveryPointer) {
    Send(Key(true, SDL_SCANCODE_SPACE));
    // A touch besides the key's finger, so losing focus has two pointers to release.
    Send(Finger(SDL_FINGERDOWN, 3, 0.9f, 0.1f));
    ui.harness.Advance();
    ASSERT_FLOAT_EQ(joystick->Vertical(), 1.0f);
    // Differs from the normal 1, so resuming with a fixed 1 instead of the earlier scale would be
    // noticed.
    Time::SetTimeScale(0.5f);

    Send(Focus(false));
    // The releases reach the input state and the joystick with this frame.
    ui.harness.Advance();
    EXPECT_TRUE(platform.IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(Input().HeldPointerCount(), 0);
    EXPECT_EQ(joystick->Vertical(), 0.0f);

    Send(Focus(true));
    EXPECT_FALSE(platform.IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.5f);
}

TEST_F(PlatformInput, AScaleSetWhilePausedIsKeptWhenFocusReturns) {
    Send(Focus(false));
    // Resuming must not put back the scale remembered at the pause once other code has set a new
    // one.
    Time::SetTimeScale(2.0f);
    Send(Focus(true));
    EXPECT_EQ(Time::TimeScale(), 2.0f);
}

TEST_F(PlatformInput, AScriptedRunIsNotPausedByFocus) {
    SdlPlatform scripted{ui.harness.GetRuntime(), nullptr, {.pausesWhenUnfocused = false}};
    scripted.HandleEvent(Focus(false));
    EXPECT_FALSE(scripted.IsPaused());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(PlatformInput, EveryFrameTheUiAndEveryCameraTakeTheDrawableSize) {
    GameObject& eye = ui.harness.GetScene().CreateObject("Eye");
    auto* camera = eye.AddComponent<Camera>();
    GameObject& spare = ui.harness.GetScene().CreateObject("Spare");
    auto* off = spare.AddComponent<Camera>();
    // An inactive camera must get the size too, so that it is right when it is switched on later.
    spare.SetActive(false);
    std::vector<glm::ivec2> resizes;
    platform.Resized.Add([&](glm::ivec2 size) { resizes.push_back(size); });

    platform.OnFrameBegin();
    EXPECT_EQ(ui.pointer.System().ScreenSize(), glm::vec2(540, 1170));
    EXPECT_EQ(camera->screenWidth, 540);
    EXPECT_EQ(camera->screenHeight, 1170);
    EXPECT_EQ(off->screenHeight, 1170);
    platform.OnFrameBegin();
    // Two frames at the same size give one notification, and the first frame counts as a change.
    EXPECT_EQ(resizes.size(), 1u);

    platform.SetWindowSize({600, 400}, {1200, 800});
    platform.OnFrameBegin();
    // 1200 / 800 is exactly 1.5, so an exact comparison is fine.
    EXPECT_EQ(camera->Aspect(), 1.5f);
    EXPECT_EQ(ui.pointer.System().ScreenSize(), glm::vec2(1200, 800));
    EXPECT_EQ(resizes, (std::vector<glm::ivec2>{{540, 1170}, {1200, 800}}));
}

}  // namespace
}  // namespace engine
