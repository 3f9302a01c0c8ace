#pragma once
// Runs the game without a window and reports what happened: a set number of frames, or races played
// by a bot from the tap on TapToPlay to the win or loss, each reported with its level, finishers and
// result.

#include <cstdint>
#include <filesystem>

#include "app/race_bot.h"

namespace app {

struct HeadlessRun {
    std::filesystem::path scene;
    std::filesystem::path assetsDirectory;
    std::filesystem::path dataDirectory;
    uint64_t seed = 1;
    // The most frames to run; without races, exactly this many.
    int64_t frames = 600;
    // Races to play to their end; 0 runs the frames without a player.
    int32_t races = 0;
    BotStyle player = BotStyle::Runner;
};

// 0 on success; 1 when the scene could not be loaded; 2 when the frames ran out before the races were
// decided.
int RunHeadless(const HeadlessRun& run);

}  // namespace app
