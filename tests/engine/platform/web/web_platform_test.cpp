// The page's events as the engine's input: fingers by the browser's identifiers as pointers 0, 1, 2, ...,
// the mouse as the primary pointer, CSS pixels from the canvas's top-left turned to engine pixels from the
// bottom-left, Space or Up held as a finger on the joystick pushed forward, F1, a burst of taps at a
// thumb's pace, and the pause that lets every finger go while the page is hidden.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/time.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/web/web_platform.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/pointer_handlers.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

BrowserEvent Touch(BrowserEventKind kind, int64_t finger, float x, float y) {
    BrowserEvent event;
    event.kind = kind;
    event.id = finger;
    event.x = x;
    event.y = y;
    return event;
}

BrowserEvent Mouse(BrowserEventKind kind, float x, float y, int64_t button = 0) {
    return Touch(kind, button, x, y);
}

BrowserEvent Key(BrowserEventKind kind, const char* code, bool isRepeat = false) {
    BrowserEvent event;
    event.kind = kind;
    event.code = code;
    event.isRepeat = isRepeat;
    return event;
}

BrowserEvent Page(BrowserEventKind kind) {
    BrowserEvent event;
    event.kind = kind;
    return event;
}

// Counts the clicks (press and release over it) it gets.
class TapCounter : public Component, public IPointerClickHandler {
    ENGINE_COMPONENT("TapCounter")
public:
    int32_t clicks = 0;
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
};

// A 540 x 1170 pixel canvas laid out at 270 x 585 CSS pixels (a pixel ratio of 2), a 300 x 300 joystick
// whose centre is 300 pixels above the bottom, and a tap target over the top half.
class WebInput : public ::testing::Test {
protected:
    testing::UiScene ui{{540.0f, 1170.0f}};
    WebPlatform platform{ui.harness.GetRuntime()};
    Joystick* joystick = nullptr;
    TapCounter* stone = nullptr;

    void SetUp() override {
        platform.SetCanvasSize({270.0f, 585.0f}, {540, 1170});
        joystick = ui.Target("Joystick", {270, 300}, {300, 300}).AddComponent<Joystick>();
        stone = ui.Target("Stone", {270, 900}, {540, 540}).AddComponent<TapCounter>();
        ui.harness.Advance();
    }
    void Send(const BrowserEvent& event) { platform.HandleEvent(event); }
    const InputState& Input() { return ui.pointer.System().Input(); }
};

TEST_F(WebInput, EveryFingerIsItsOwnPointerInEnginePixels) {
    // CSS (135, 430) from the top-left is pixel (270, 1170 - 860) from the bottom-left.
    Send(Touch(BrowserEventKind::TouchStart, 41, 135.0f, 430.0f));
    Send(Touch(BrowserEventKind::TouchStart, 42, 20.0f, 100.0f));
    Send(Touch(BrowserEventKind::TouchStart, 43, 250.0f, 100.0f));
    ui.harness.Advance();
    EXPECT_EQ(Input().PointerPosition(kPrimaryPointerId), glm::vec2(270.0f, 310.0f));
    EXPECT_EQ(Input().PointerPosition(1), glm::vec2(40.0f, 970.0f));
    EXPECT_EQ(Input().PointerPosition(2), glm::vec2(500.0f, 970.0f));
    EXPECT_EQ(Input().HeldPointerCount(), 3);

    // The second finger lifts; a new one takes the lowest id no finger holds, and moves on its own.
    Send(Touch(BrowserEventKind::TouchEnd, 42, 20.0f, 100.0f));
    Send(Touch(BrowserEventKind::TouchStart, 44, 100.0f, 50.0f));
    Send(Touch(BrowserEventKind::TouchMove, 44, 110.0f, 50.0f));
    ui.harness.Advance();
    EXPECT_EQ(Input().PointerPosition(1), glm::vec2(220.0f, 1070.0f));
    EXPECT_EQ(Input().PointerPosition(2), glm::vec2(500.0f, 970.0f));

    // The first finger drags the joystick: 70 of its 150 pixel radius up.
    Send(Touch(BrowserEventKind::TouchMove, 41, 135.0f, 400.0f));
    ui.harness.Advance();
    EXPECT_NEAR(joystick->Vertical(), 70.0f / 150.0f, 1e-4f);
    for (int64_t finger : {41, 43, 44})
        Send(Touch(BrowserEventKind::TouchEnd, finger, 0.0f, 0.0f));
    ui.harness.Advance();
    EXPECT_EQ(Input().HeldPointerCount(), 0);
    EXPECT_EQ(joystick->Vertical(), 0.0f);
}

// A fast thumb: the browser hands the frame its touchstart and the pushes that followed it together, and a
// floating joystick must come under the finger and then lean with the pushes, not stay centred.
TEST(WebFloatingJoystick, PushesInThePressFrameLeanItAsPushesInLaterFramesDo) {
    struct Case {
        const char* name;
        // How many of the four pushes reach the page in the press's own frame.
        int32_t pushesWithThePress;
    };
    const std::vector<Case> cases = {{"all with the press", 4}, {"one with the press", 1}, {"none", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::UiScene ui{{540.0f, 1170.0f}};
        WebPlatform platform{ui.harness.GetRuntime()};
        platform.SetCanvasSize({270.0f, 585.0f}, {540, 1170});
        // The zone is the lower two thirds; the background, 120 pixels across, idles at (270, 200).
        GameObject& zone = ui.Target("Joystick", {270.0f, 390.0f}, {540.0f, 780.0f});
        GameObject& base = ui.Element("Base", {270.0f, 200.0f}, {120.0f, 120.0f}, &zone);
        base.AddComponent<Image>()->isRaycastTarget = false;
        auto* joystick = zone.AddComponent<Joystick>();
        joystick->isFloating = true;
        joystick->background = base.GetComponent<RectTransform>();
        ui.harness.Advance();

        // Down where the background idles (CSS (135, 485)), pushed to its rim in four steps of 15 pixels.
        platform.Queue(Touch(BrowserEventKind::TouchStart, 7, 135.0f, 485.0f));
        for (int32_t step = 1; step <= 4; ++step) {
            if (step > c.pushesWithThePress) {
                platform.OnFrameBegin();
                ui.harness.Advance();
            }
            platform.Queue(
                Touch(BrowserEventKind::TouchMove, 7, 135.0f, 485.0f - 7.5f * static_cast<float>(step)));
        }
        platform.OnFrameBegin();
        ui.harness.Advance();
        EXPECT_NEAR(joystick->Vertical(), 1.0f, 1e-4f);
        EXPECT_NEAR(joystick->Horizontal(), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(joystick->BackgroundScreenRect().Center(), glm::vec2(270.0f, 200.0f)), 0.0f,
                    1e-3f)
            << "the background stays where the finger came down";
    }
}

TEST_F(WebInput, TheMouseIsThePrimaryPointerAndOnlyItsLeftButtonPresses) {
    Send(Mouse(BrowserEventKind::MouseDown, 135.0f, 430.0f, 2));
    ui.harness.Advance();
    EXPECT_FALSE(Input().IsPointerHeld());

    Send(Mouse(BrowserEventKind::MouseDown, 135.0f, 430.0f));
    // A finger while the mouse holds the primary pointer is a further pointer, not a second press.
    Send(Touch(BrowserEventKind::TouchStart, 5, 20.0f, 20.0f));
    ui.harness.Advance();
    EXPECT_TRUE(Input().PointerWentDown());
    EXPECT_EQ(Input().PointerPosition(), glm::vec2(270.0f, 310.0f));
    EXPECT_TRUE(Input().IsPointerHeld(1));

    Send(Mouse(BrowserEventKind::MouseMove, 135.0f, 400.0f));
    ui.harness.Advance();
    EXPECT_EQ(Input().PointerPosition(), glm::vec2(270.0f, 370.0f));
    Send(Mouse(BrowserEventKind::MouseUp, 135.0f, 400.0f));
    ui.harness.Advance();
    EXPECT_TRUE(Input().PointerWentUp());
    EXPECT_FALSE(Input().IsPointerHeld());
}

TEST_F(WebInput, TenTapsASecondOnTheStoneAreTenTaps) {
    // A thumb at ten taps a second against 60 frames a second: one tap every six frames, and in the
    // last second the page ran slowly, so each tap's press and release came within one frame.
    const float x = 135.0f;
    const float y = 150.0f;
    for (int32_t tap = 0; tap < 10; ++tap) {
        Send(Touch(BrowserEventKind::TouchStart, 100 + tap, x, y));
        for (int32_t frame = 0; frame < 3; ++frame)
            ui.harness.Advance();
        Send(Touch(BrowserEventKind::TouchEnd, 100 + tap, x, y));
        for (int32_t frame = 0; frame < 3; ++frame)
            ui.harness.Advance();
    }
    EXPECT_EQ(stone->clicks, 10);
    for (int32_t tap = 0; tap < 10; ++tap) {
        platform.Queue(Touch(BrowserEventKind::TouchStart, 200 + tap, x, y));
        platform.Queue(Touch(BrowserEventKind::TouchEnd, 200 + tap, x, y));
        platform.OnFrameBegin();
        ui.harness.Advance();
    }
    EXPECT_EQ(stone->clicks, 20);
}

TEST_F(WebInput, SpaceOrUpHeldIsAFingerOnTheJoystickPushedForward) {
    for (const char* code : {"Space", "ArrowUp"}) {
        Send(Key(BrowserEventKind::KeyDown, code));
        ui.harness.Advance();
        EXPECT_FLOAT_EQ(joystick->Vertical(), 1.0f) << code;
        // Held keys repeat; the finger stays where it is.
        Send(Key(BrowserEventKind::KeyDown, code, true));
        ui.harness.Advance();
        EXPECT_FLOAT_EQ(joystick->Vertical(), 1.0f) << code;
        Send(Key(BrowserEventKind::KeyUp, code));
        ui.harness.Advance();
        EXPECT_EQ(joystick->Vertical(), 0.0f) << code;
        EXPECT_FALSE(Input().IsPointerHeld()) << code;
    }
}

TEST_F(WebInput, F1AsksForTheDebugMenuOncePerPress) {
    int32_t asked = 0;
    platform.DebugMenuRequested.Add([&asked] { ++asked; });
    Send(Key(BrowserEventKind::KeyDown, "F1"));
    Send(Key(BrowserEventKind::KeyDown, "F1", true));
    Send(Key(BrowserEventKind::KeyUp, "F1"));
    EXPECT_EQ(asked, 1);
}

TEST_F(WebInput, HidingThePagePausesAndLetsGoOfEveryFingerAndKey) {
    Send(Key(BrowserEventKind::KeyDown, "Space"));
    Send(Touch(BrowserEventKind::TouchStart, 3, 250.0f, 50.0f));
    ui.harness.Advance();
    ASSERT_FLOAT_EQ(joystick->Vertical(), 1.0f);
    ASSERT_EQ(Input().HeldPointerCount(), 2);
    Time::SetTimeScale(0.5f);

    platform.Queue(Page(BrowserEventKind::Hidden));
    // The frame clock hears of it as soon as it is queued, before the frame that handles it.
    EXPECT_TRUE(platform.TakeWasHidden());
    EXPECT_FALSE(platform.TakeWasHidden());
    platform.OnFrameBegin();
    ui.harness.Advance();
    EXPECT_TRUE(platform.IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(Input().HeldPointerCount(), 0);
    EXPECT_EQ(joystick->Vertical(), 0.0f);

    // The released key and finger send nothing more; the page shows again with the scale it had.
    Send(Key(BrowserEventKind::KeyUp, "Space"));
    Send(Touch(BrowserEventKind::TouchEnd, 3, 250.0f, 50.0f));
    Send(Page(BrowserEventKind::Shown));
    ui.harness.Advance();
    EXPECT_FALSE(platform.IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_EQ(Input().HeldPointerCount(), 0);
    // A new finger is the primary pointer again.
    Send(Touch(BrowserEventKind::TouchStart, 9, 135.0f, 430.0f));
    ui.harness.Advance();
    EXPECT_TRUE(Input().IsPointerHeld(kPrimaryPointerId));
}

TEST_F(WebInput, TheSoundPausesTheMomentThePageIsHiddenBeforeAnyFrame) {
    // A hidden page gets no frames: the sound cannot wait for the next one to stop.
    RecordingAudio& audio = ui.harness.GetRuntime().AddSystem<PlatformServices>().UseAudio<RecordingAudio>();
    platform.Queue(Page(BrowserEventKind::Hidden));
    EXPECT_TRUE(audio.IsPaused());
    EXPECT_FALSE(platform.IsPaused());
    platform.Queue(Page(BrowserEventKind::Shown));
    EXPECT_FALSE(audio.IsPaused());
    platform.Queue(Page(BrowserEventKind::Hidden));
    platform.OnFrameBegin();
    EXPECT_TRUE(audio.IsPaused());
    EXPECT_TRUE(platform.IsPaused());
}

TEST_F(WebInput, AScaleSetWhileHiddenIsKeptWhenThePageShowsAgain) {
    Send(Page(BrowserEventKind::Hidden));
    Time::SetTimeScale(2.0f);
    Send(Page(BrowserEventKind::Shown));
    EXPECT_EQ(Time::TimeScale(), 2.0f);
}

TEST_F(WebInput, PagePositionsAndEnginePixelsAreOneAnothersInverse) {
    const glm::vec2 page = platform.ToPage({270.0f, 310.0f});
    EXPECT_EQ(page, glm::vec2(135.0f, 430.0f));
}

}  // namespace
}  // namespace engine
