#include "app/race_bot.h"

#include <array>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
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
constexpr int32_t kQuickFramesBetweenTaps = 8;
// An ordinary finger: about four taps a second.
constexpr int32_t kHumanFramesBetweenTaps = 15;
// A body turned less than this still shows its back (degrees); the eye cannot tell a smaller turn.
constexpr float kBackTurnedDegrees = 3.0f;

constexpr std::array<std::pair<BotKind, std::string_view>, 3> kBotNames = {
    {{BotKind::Reckless, "reckless"}, {BotKind::Idle, "idle"}, {BotKind::Careful, "careful"}}};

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

RaceBot::RaceBot(engine::Runtime& runtime, BotKind kind, double reactionSeconds)
    : screen(runtime),
      ui(runtime.GetSystem<engine::UiEventSystem>()),
      kind(kind),
      reactionSeconds(reactionSeconds) {}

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
        PlayWithTheJoystick(kQuickFramesBetweenTaps);
    else if (kind == BotKind::Careful)
        PlayCarefully();
}

void RaceBot::PlayCarefully() {
    const bool isSafe = SeesItSafe();
    // Stone is broken at once whatever the watcher does: standing still as stone is no safer.
    if (isSafe || screen.FindLabel(kBreakFree)) {
        PlayWithTheJoystick(kHumanFramesBetweenTaps);
        return;
    }
    Lift();
}

bool RaceBot::SeesItSafe() {
    const double now = engine::Time::GameTime();
    const std::optional<ScreenView::WatcherView> watcher = screen.FindWatcher();
    const bool isSafe =
        watcher.has_value() && !watcher->isWarningShown && watcher->turnedDegrees < kBackTurnedDegrees;
    sightings.emplace_back(now, isSafe);
    // The sighting in effect is the newest one at least a reaction time old; older ones are done with.
    while (sightings.size() > 1 && sightings[1].first <= now - reactionSeconds)
        sightings.pop_front();
    const auto& [seenAt, wasSafe] = sightings.front();
    return seenAt <= now - reactionSeconds && wasSafe;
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

void RaceBot::PlayWithTheJoystick(int32_t framesBetweenTaps) {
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
