#pragma once
// What a windowed run was asked for on the command line: the window, and for screenshots and reports the
// frames to run, the picture to write and the script of timed input to play.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace app {

struct WindowedRun {
    glm::ivec2 windowSize{540, 1170};
    bool isFullscreen = false;
    // The developer's tools (DBG button, debug overlay, F1's panel): --dev, or on by default in a build
    // made with STONESPRINT_DEVELOPER_TOOLS.
#ifdef STONESPRINT_DEVELOPER_TOOLS
    bool hasDeveloperTools = true;
#else
    bool hasDeveloperTools = false;
#endif
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> script;
    // --sound-log: the moments of a scripted run's sound, written as they happen (sound_log.h); the run's
    // frames then keep to the mixer's clock.
    std::optional<std::filesystem::path> soundLog;
    // Frames to run; 0 runs until the window is closed.
    int64_t frames = 0;
    // --watch: reload the level files whenever one changes on disk, as F5 does.
    bool watchesLevels = false;
};

// "540x1170" (or with an upper-case X); nullopt for anything else, or sides below 64 or above 16384.
std::optional<glm::ivec2> ParseWindowSize(const std::string& text);

}  // namespace app
