/*
 * Keeps the bots in one constant array that the listing, the lookup by name and the joined name
 * list all walk in the same order. Each row carries a pointer to a factory, so finding a bot by
 * name also gives the function that builds its player.
 */
#include "app/bot_table.h"

#include <array>

namespace app {

// Each bot's file under bots/ defines its factory.
std::unique_ptr<BotPlay> MakeCarefulBot(const BotSettings& settings);
std::unique_ptr<BotPlay> MakeRecklessBot(const BotSettings& settings);
std::unique_ptr<BotPlay> MakeIdleBot(const BotSettings& settings);
std::unique_ptr<BotPlay> MakeTimidBot(const BotSettings& settings);

namespace {

constexpr std::array kBotTypes = {
    BotType{"careful", "runs only while the watcher shows its back", "#2e8b57", &MakeCarefulBot},
    BotType{"reckless", "holds the joystick forward all race, taps out of stone", "#d2691e",
            &MakeRecklessBot},
    BotType{"idle", "never touches the joystick", "#708090", &MakeIdleBot},
    BotType{"timid", "stops as soon as the warning shows, runs again once the watcher's back is turned",
            "#6a5acd", &MakeTimidBot},
};

}  // namespace

std::span<const BotType> BotTypes() {
    return kBotTypes;
}

const BotType* FindBotType(std::string_view name) {
    for (const BotType& type : kBotTypes) {
        if (type.name == name)
            return &type;
    }
    return nullptr;
}

std::string BotNameList(std::string_view lastJoin) {
    std::string list;
    for (size_t i = 0; i < kBotTypes.size(); ++i) {
        // With four rows the separators before rows 1, 2 and 3 are ", ", ", " and lastJoin; row 0
        // gets none.
        if (i > 0)
            list += i + 1 == kBotTypes.size() ? lastJoin : std::string_view(", ");
        list += kBotTypes[i].name;
    }
    return list;
}

}  // namespace app
