#pragma once
// The players of headless races. A bot looks only at what the screen shows (labels by their wording and
// the joystick's circle) and acts only through the UI's pointer events, as a finger would: it taps
// TAP TO PLAY, plays the race as its row of the bot table says (bot_table.h), taps itself out of stone,
// and taps NEXT or RETRY.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/bot_hand.h"
#include "app/bot_play.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace app {

// A bot of the table, by its name; the constants name the bots code picks by itself.
struct BotKind {
    std::string_view name;
    bool operator==(const BotKind&) const = default;

    static const BotKind Careful;
    static const BotKind Reckless;
    static const BotKind Idle;
};
inline constexpr BotKind BotKind::Careful{"careful"};
inline constexpr BotKind BotKind::Reckless{"reckless"};
inline constexpr BotKind BotKind::Idle{"idle"};

// "careful", "reckless", ...
std::string_view BotName(BotKind kind);
// The bot of the table with that name.
std::optional<BotKind> BotFromName(std::string_view name);

class RaceBot {
public:
    // `reactionSeconds`: how late a bot that watches the watcher sees what it does (game seconds).
    RaceBot(engine::Runtime& runtime, BotKind kind, double reactionSeconds = 0.25);

    // After a frame: looks at the screen and queues the pointer events that the next frame routes.
    // `playsOn` taps NEXT or RETRY when one shows; otherwise the bot waits in front of it.
    void AfterFrame(bool playsOn);

private:
    // Taps a shown label once per showing; false when it is not shown.
    bool TapLabel(std::string_view wording, bool mayTap);

    BotHand hand;
    std::unique_ptr<BotPlay> play;
    // The label tapped last; not tapped again until it has gone from the screen.
    std::string tappedLabel;
};

}  // namespace app
