#include "app/race_bot.h"

#include <array>

#include "engine/core/runtime.h"
#include "engine/ui/ui_event_system.h"

namespace app {

namespace {

// The wordings of the main scene's controls and of the stone pose's call to tap.
constexpr std::string_view kTapToPlay = "TAP TO PLAY";
constexpr std::string_view kNext = "NEXT";
constexpr std::string_view kRetry = "RETRY";
constexpr std::string_view kBreakFree = "Tap to break free!";
// How far the finger drags the handle forward, as a fraction of the joystick's height.
constexpr float kDragForward = 0.4f;
// A quick finger taps about seven times a second: one tap every eight frames at 60 frames a second.
constexpr int32_t kFramesBetweenTaps = 8;

constexpr std::array<std::pair<BotKind, std::string_view>, 2> kBotNames = {
    {{BotKind::Reckless, "reckless"}, {BotKind::Idle, "idle"}}};

}  // namespace

std::string_view BotName(BotKind kind) {
    for (const auto& [known, name] : kBotNames) {
        if (known == kind)
            return name;
    }
    return {};
}

std::optional<BotKind> BotFromName(std::string_view name) {
    for (const auto& [kind, known] : kBotNames) {
        if (known == name)
            return kind;
    }
    return std::nullopt;
}

RaceBot::RaceBot(engine::Runtime& runtime, BotKind kind)
    : screen(runtime), ui(runtime.GetSystem<engine::UiEventSystem>()), kind(kind) {}

void RaceBot::AfterFrame(bool playsOn) {
    if (ui == nullptr)
        return;
    if (!tappedLabel.empty() && !screen.FindLabel(tappedLabel))
        tappedLabel.clear();
    // A control on screen is what the game asks for now; the finger leaves the joystick for it.
    if (TapLabel(kTapToPlay, true))
        return;
    for (std::string_view control : {kNext, kRetry}) {
        if (TapLabel(control, playsOn))
            return;
    }
    if (kind == BotKind::Reckless)
        PlayWithTheJoystick();
}

bool RaceBot::TapLabel(std::string_view wording, bool mayTap) {
    const std::optional<engine::UiRect> label = screen.FindLabel(wording);
    if (!label)
        return false;
    Lift();
    if (mayTap && tappedLabel != wording) {
        Tap(label->Center());
        tappedLabel = wording;
    }
    return true;
}

void RaceBot::PlayWithTheJoystick() {
    if (screen.FindLabel(kBreakFree)) {
        // The finger that held the joystick comes off first: every tap is a fresh press.
        if (finger != Finger::Up) {
            Lift();
        } else if (++framesSinceTap >= kFramesBetweenTaps) {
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

void RaceBot::Tap(glm::vec2 position) {
    ui->PointerDown(position);
    ui->PointerUp(position);
}

void RaceBot::Lift() {
    if (finger == Finger::Up)
        return;
    ui->PointerUp(fingerAt);
    finger = Finger::Up;
}

}  // namespace app
