// The table of bots: every name is taken once, each row makes its player, and the names the code picks
// by itself (the default, the no-display race) are rows of it.

#include "app/bot_table.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/race_bot.h"

namespace {

TEST(BotTable, EveryRowHasItsOwnNameAndColourAndMakesItsPlayer) {
    std::set<std::string_view> names;
    std::set<std::string_view> colours;
    for (const app::BotType& bot : app::BotTypes()) {
        SCOPED_TRACE(bot.name);
        EXPECT_TRUE(names.insert(bot.name).second) << "a name taken twice";
        EXPECT_TRUE(colours.insert(bot.colour).second) << "two bots' bars would look the same";
        EXPECT_EQ(bot.colour.size(), 7u);
        EXPECT_EQ(bot.colour.front(), '#');
        EXPECT_FALSE(bot.help.empty());
        ASSERT_NE(bot.play, nullptr);
        EXPECT_NE(bot.play(app::BotSettings{}), nullptr);
        EXPECT_EQ(app::FindBotType(bot.name), &bot);
        ASSERT_TRUE(app::BotFromName(bot.name));
        EXPECT_EQ(app::BotName(*app::BotFromName(bot.name)), bot.name);
    }
    EXPECT_NE(app::FindBotType("timid"), nullptr);
}

TEST(BotTable, TheBotsTheCodeNamesAreRowsAndNoOtherNameIsABot) {
    for (const app::BotKind kind : {app::BotKind::Careful, app::BotKind::Reckless, app::BotKind::Idle})
        EXPECT_NE(app::FindBotType(kind.name), nullptr) << kind.name;
    for (const char* name : {"", "Careful", "careful ", "window"})
        EXPECT_FALSE(app::BotFromName(name)) << name;
}

}  // namespace
