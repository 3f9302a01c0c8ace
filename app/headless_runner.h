#pragma once
// Runs the game without a window for a set number of frames and reports what happened.

#include <cstdint>
#include <filesystem>

namespace app {

struct HeadlessRun {
    std::filesystem::path scene;
    std::filesystem::path assetsDirectory;
    std::filesystem::path dataDirectory;
    uint64_t seed = 1;
    int64_t frames = 600;
};

// 0 on success, 1 when the scene could not be loaded.
int RunHeadless(const HeadlessRun& run);

}  // namespace app
