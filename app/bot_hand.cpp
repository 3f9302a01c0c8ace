#include "app/bot_hand.h"

#include "engine/core/runtime.h"
#include "engine/ui/ui_event_system.h"

namespace app {

namespace {

// How far the finger drags the handle forward, as a fraction of the joystick's height.
constexpr float kDragForward = 0.4f;

}  // namespace

BotHand::BotHand(engine::Runtime& runtime)
    : screen(runtime), ui(runtime.GetSystem<engine::UiEventSystem>()) {}

void BotHand::PlayWithTheJoystick(int32_t framesBetweenTaps) {
    if (screen.FindLabel(kBreakFree)) {
        // The finger that held the joystick comes off first: every tap is a fresh press.
        if (finger != Finger::Up) {
            Lift();
        } else if (++framesSinceTap >= framesBetweenTaps) {
            Tap(screen.ScreenSize() * 0.5f);
            framesSinceTap = 0;
        }
        return;
    }
    const std::optional<engine::UiRect> stick = screen.FindJoystick();
    if (!stick) {
        Lift();
        return;
    }
    switch (finger) {
        case Finger::Up:
            fingerAt = stick->Center();
            ui->PointerDown(fingerAt);
            finger = Finger::Pressed;
            break;
        case Finger::Pressed:
            fingerAt = stick->Center() + glm::vec2(0.0f, stick->Height() * kDragForward);
            ui->PointerMove(fingerAt);
            finger = Finger::Dragged;
            break;
        case Finger::Dragged:
            break;
    }
}

void BotHand::Tap(glm::vec2 position) {
    ui->PointerDown(position);
    ui->PointerUp(position);
}

void BotHand::Lift() {
    if (finger == Finger::Up)
        return;
    ui->PointerUp(fingerAt);
    finger = Finger::Up;
}

}  // namespace app
