#pragma once
// Runs the game in a window until it is closed (Escape, the window's close button), or for a number of
// frames; with a screenshot path, renders that many frames at a fixed 1/60 s each (optionally driven by a
// script of timed input, see windowed_script.h), writes the last one as a PNG and exits. Without a display
// it says so in one line and hands back to the caller, which runs a headless race instead.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "app/headless_runner.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace app {

struct WindowedRun {
    glm::ivec2 windowSize{540, 1170};
    bool isFullscreen = false;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> script;
    // Frames to run; 0 runs until the window is closed.
    int64_t frames = 0;
};

// "540x1170" (or with an upper-case X); nullopt for anything else, or sides below 64 or above 16384.
std::optional<glm::ivec2> ParseWindowSize(const std::string& text);
// --window, --fullscreen, --screenshot (which needs `frames`) and --script.
void AddWindowedOptions(CLI::App& cli, WindowedRun& run, CLI::Option* frames);

// The exit code of the windowed run, or nullopt when there is no display (after saying so in one line).
// `game` gives the seed, the scene and the folders; `dataDirectoryFlag` is --data-dir as given.
std::optional<int> RunWindowed(const WindowedRun& run, const HeadlessRun& game,
                               const std::optional<std::filesystem::path>& dataDirectoryFlag);
// What the game does instead without a display: one race with the bot, reported as headless races are.
void PrepareHeadlessFallback(HeadlessRun& run, bool hasFrameLimit);

}  // namespace app
