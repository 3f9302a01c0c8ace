#pragma once
// The game as the headless runner starts it, for the game benchmarks: every component type and system,
// the saved level count, then the main scene. Plus what the benchmarks read back from it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/platform/analytics_sdk.h"

namespace bench {

// A fresh runtime on the main scene, at `savedLevelCount` (0 plays levels/level1.json, 4 level5.json);
// null when the scene did not load.
std::unique_ptr<engine::Runtime> StartGame(uint64_t seed, int32_t savedLevelCount);
// The same on a runtime that played before, reset as the balance report resets a thread's runtime between
// races (what it read from disk kept); false when the scene did not load.
bool RestartGame(engine::Runtime& runtime, uint64_t seed, int32_t savedLevelCount);

// The analytics events so far: the race began at the first and was decided at the second.
const std::vector<engine::AnalyticsEvent>& Events(engine::Runtime& runtime);

// The ranking board's text buffer. Every refresh assigns a freshly built text, far longer than a string
// keeps inline, so the buffer changes exactly in the frames the refresh runs.
const char* BoardText(engine::Runtime& runtime);

// The template file name of the level being played ("Level5"), empty when none is placed.
std::string LevelName(engine::Runtime& runtime);

// The racers' world positions and stone states folded into 32 bits: the same number before and after a
// change to the engine means the change did not alter what the game simulated.
uint32_t SimulationDigest(engine::Runtime& runtime);

// One headless race of level `level` played by the reckless bot from a fresh start at `seed`, as the
// headless race benchmark plays it: the game seconds from the end of the load to the decision and their
// wall time. False when the scene did not load, the level was not placed or the race was not decided.
struct PlayedRace {
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
};
bool PlayRecklessRace(int32_t level, uint64_t seed, PlayedRace& played);

// Removes the benchmarks' data folder; at exit.
void RemoveDataFolder();

}  // namespace bench
