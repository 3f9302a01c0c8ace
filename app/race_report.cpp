/*
 * Turns results into single lines without a line end, leaving the output to the caller. Both
 * functions build the same facts in two forms: the JSON one keeps times as numbers rounded to the
 * millisecond, the text one prints them with two decimals. The small helpers do the rounding, the
 * plurals and the wording of the note.
 */
#include "app/race_report.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "game/presentation/ranking_board.h"

namespace app {

namespace {

// To the millisecond, so a line reads the same wherever the float's last digits fall.
double Milliseconds(double seconds) {
    // For example 9.86667 becomes 9866.67, then 9867, then 9.867.
    return std::round(seconds * 1000.0) / 1000.0;
}

std::string Fixed(double value, int decimals) {
    // snprintf cuts a longer number to this room instead of writing past it.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Count(int64_t count, const std::string& one, const std::string& many) {
    // Just 1 takes the singular: "1 win", but "0 wins" and "2 wins".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Called for undecided races; didNotStart then picks between the two reasons. The limit is printed
// without decimals, so 120.0 reads "120 s of game time".
std::string Note(const RaceResult& race, double raceTimeLimit) {
    const std::string limit = Fixed(raceTimeLimit, 0) + " s of game time";
    if (race.didNotStart)
        return "never started: TAP TO PLAY did not show within " + limit +
               "; counted as a loss, game restarted";
    return "not decided after " + limit + "; counted as a loss, game restarted";
}

}  // namespace

std::string RaceLine(const RaceResult& race, double raceTimeLimit, bool isJson) {
    const char* result = race.isWon ? "win" : "lose";
    // The recorded player name goes first; the bot's table name stands in when it is empty.
    const std::string player = race.player.empty() ? std::string(BotName(race.bot)) : race.player;
    if (isJson) {
        // The ordered type keeps the keys as written here, where plain json would sort them. The
        // race's number is in the text line only.
        nlohmann::ordered_json line = {{"level", race.level},
                                       {"bot", player},
                                       {"result", result},
                                       {"place", race.place},
                                       {"raceSeconds", Milliseconds(race.raceSeconds)},
                                       {"turnedToStone", race.turnedToStone}};
        if (race.isUndecided)
            line["note"] = Note(race, raceTimeLimit);
        return line.dump();
    }
    std::string line = "Race " + std::to_string(race.number) + ": level " + std::to_string(race.level) +
                       ", bot " + player + ", " + result + ", " + game::RankingBoard::OrderText(race.place) +
                       " place, " + Fixed(race.raceSeconds, 2) + " s, turned to stone " +
                       Count(race.turnedToStone, "time", "times");
    if (race.isUndecided)
        line += " (" + Note(race, raceTimeLimit) + ")";
    return line;
}

std::string SummaryLine(const RunSummary& summary, bool isJson) {
    if (isJson) {
        const nlohmann::ordered_json line = {{"races", summary.races},
                                             {"wins", summary.wins},
                                             {"simulatedSeconds", Milliseconds(summary.simulatedSeconds)},
                                             {"wallSeconds", Milliseconds(summary.wallSeconds)}};
        return line.dump();
    }
    return Count(summary.races, "race", "races") + ", " + Count(summary.wins, "win", "wins") + ", " +
           Fixed(summary.simulatedSeconds, 2) + " s of game time in " + Fixed(summary.wallSeconds, 2) +
           " s of wall time";
}

}  // namespace app
