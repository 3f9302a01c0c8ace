/*
 * Gives a frame to at most one thing, a control on the screen or else the bot's own play, and
 * remembers the last tapped wording between frames so that a control that stays up gets a single
 * tap.
 */
#include "app/race_bot.h"

#include "app/bot_table.h"

namespace app {

namespace {

// The wordings of the main scene's controls.
constexpr std::string_view kTapToPlay = "TAP TO PLAY";
constexpr std::string_view kNext = "NEXT";
constexpr std::string_view kRetry = "RETRY";

}  // namespace

std::string_view BotName(BotKind kind) {
    return kind.name;
}

std::optional<BotKind> BotFromName(std::string_view name) {
    if (const BotType* type = FindBotType(name))
        return BotKind{type->name};
    return std::nullopt;
}

RaceBot::RaceBot(engine::Runtime& runtime, BotKind kind, double reactionSeconds) : hand(runtime) {
    // A name the table lacks leaves play null; such a bot still taps the controls but does nothing
    // in a race.
    if (const BotType* type = FindBotType(kind.name))
        play = type->play(BotSettings{.reactionSeconds = reactionSeconds});
}

void RaceBot::AfterFrame(bool playsOn) {
    if (!hand.CanTouch())
        return;
    if (!tappedLabel.empty() && !hand.Screen().FindLabel(tappedLabel))
        tappedLabel.clear();
    // A control on screen is what the game asks for now; the finger leaves the joystick for it.
    if (TapLabel(kTapToPlay, true))
        return;
    for (std::string_view control : {kNext, kRetry}) {
        if (TapLabel(control, playsOn))
            return;
    }
    if (play)
        play->Play(hand);
}

bool RaceBot::TapLabel(std::string_view wording, bool mayTap) {
    const std::optional<engine::UiRect> label = hand.Screen().FindLabel(wording);
    if (!label)
        return false;
    // Lifted even when no tap follows, and the result is still true, so play stays paused while a
    // control is up.
    hand.Lift();
    if (mayTap && tappedLabel != wording) {
        hand.Tap(label->Center());
        tappedLabel = wording;
    }
    return true;
}

}  // namespace app
