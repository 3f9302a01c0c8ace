#pragma once
// The runner's report: one line per race (level, bot, result, place, race time in game seconds, how
// often the player was turned to stone) and a closing summary, as text for people or as one JSON object
// per line for tools:
//   {"level":1,"bot":"reckless","result":"win","place":2,"raceSeconds":9.867,"turnedToStone":1}
//   {"races":20,"wins":12,"simulatedSeconds":412.35,"wallSeconds":3.2}
// A race that was not decided in time carries a "note" saying so.

#include <string>

#include "app/headless_runner.h"

namespace app {

std::string RaceLine(const RaceResult& race, double raceTimeLimit, bool isJson);
std::string SummaryLine(const RunSummary& summary, bool isJson);

}  // namespace app
