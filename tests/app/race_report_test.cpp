// The runner's report lines: readable text, or one JSON object per line with exactly the agreed keys.

#include "app/race_report.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The values are picked to show the formatting: 9.8666666 s prints as 9.87 in the text line and as
// 9.867 in JSON, place 2 takes "nd", and one turn to stone reads "1 time".
app::RaceResult Won() {
    app::RaceResult race;
    race.number = 4;
    race.level = 12;
    race.bot = app::BotKind::Reckless;
    race.isWon = true;
    race.place = 2;
    race.raceSeconds = 9.8666666;
    race.turnedToStone = 1;
    return race;
}

// `didStart` picks one of the two undecided notes. A race that started carries 299.25 s, one that
// never did carries 0 s and sets `didNotStart`. `isWon` keeps its default, and the lines read
// "lose".
app::RaceResult Undecided(bool didStart) {
    app::RaceResult race;
    race.number = 2;
    race.level = 3;
    race.bot = app::BotKind::Idle;
    race.place = 7;
    race.raceSeconds = didStart ? 299.25 : 0.0;
    race.isUndecided = true;
    race.didNotStart = !didStart;
    return race;
}

TEST(RaceReport, TextLines) {
    EXPECT_EQ(app::RaceLine(Won(), 300.0, false),
              "Race 4: level 12, bot reckless, win, 2nd place, 9.87 s, turned to stone 1 time");
    // Place 11 ends in 1 yet takes "th", and a count of zero takes the plural "times".
    app::RaceResult lost = Won();
    lost.isWon = false;
    lost.place = 11;
    lost.turnedToStone = 0;
    EXPECT_EQ(app::RaceLine(lost, 300.0, false),
              "Race 4: level 12, bot reckless, lose, 11th place, 9.87 s, turned to stone 0 times");
    EXPECT_EQ(
        app::RaceLine(Undecided(true), 300.0, false),
        "Race 2: level 3, bot idle, lose, 7th place, 299.25 s, turned to stone 0 times (not decided after "
        "300 s of game time; counted as a loss, game restarted)");
    EXPECT_EQ(
        app::RaceLine(Undecided(false), 300.0, false),
        "Race 2: level 3, bot idle, lose, 7th place, 0.00 s, turned to stone 0 times (never started: TAP "
        "TO PLAY did not show within 300 s of game time; counted as a loss, game restarted)");
    // The values are races, wins, game seconds and wall seconds, in that order.
    EXPECT_EQ(app::SummaryLine({20, 1, 412.3456, 3.2}, false),
              "20 races, 1 win, 412.35 s of game time in 3.20 s of wall time");
}

TEST(RaceReport, JsonLinesCarryExactlyTheAgreedKeysInOrder) {
    // `ordered_json` keeps the keys as they were read, so the dump below also checks their order;
    // plain `json` would sort them.
    const auto won = nlohmann::ordered_json::parse(app::RaceLine(Won(), 300.0, true));
    EXPECT_EQ(
        won.dump(),
        R"({"level":12,"bot":"reckless","result":"win","place":2,"raceSeconds":9.867,"turnedToStone":1})");
    const auto undecided = nlohmann::ordered_json::parse(app::RaceLine(Undecided(true), 300.0, true));
    EXPECT_EQ(undecided["result"], "lose");
    EXPECT_EQ(undecided["note"], "not decided after 300 s of game time; counted as a loss, game restarted");
    EXPECT_EQ(undecided.size(), 7u) << "the six keys and the note";
    // Three decimals at most: 3.21049 becomes 3.210, which a JSON number writes as 3.21.
    EXPECT_EQ(app::SummaryLine({20, 12, 412.3456, 3.21049}, true),
              R"({"races":20,"wins":12,"simulatedSeconds":412.346,"wallSeconds":3.21})");
}

}  // namespace
