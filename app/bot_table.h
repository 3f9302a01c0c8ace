#pragma once
// Every bot of the game, one row each: its name (on the command line, in reports and replay files), the
// help text --help shows, its colour in the balance chart, and how it plays. The command line, --help,
// the balance report and the replay files all read this table; a new bot is one row here and one file
// under bots/ with its class and factory.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/bot_play.h"

namespace app {

struct BotType {
    std::string_view name;
    // What --help says after the name: how the bot plays.
    std::string_view help;
    // Its bars in the balance chart (#RRGGBB).
    std::string_view colour;
    std::unique_ptr<BotPlay> (*play)(const BotSettings& settings);
};

// In the balance report's order.
std::span<const BotType> BotTypes();
// The row of that name, or null.
const BotType* FindBotType(std::string_view name);
// Every name in the table's order, joined by ", " and, before the last, by `lastJoin`:
// "careful, reckless, idle or timid".
std::string BotNameList(std::string_view lastJoin = " or ");

}  // namespace app
