#pragma once
// The command line of stonesprint: the headless runner's options, each value checked exactly (a whole
// number in its range, a known bot, an existing folder), so a typo is refused rather than run.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <variant>

#include "app/headless_runner.h"
#include "app/windowed_options.h"

namespace app {

struct CommandLine {
    bool isHeadless = false;
    // Report lines as JSON objects.
    bool isJson = false;
    // Play every level with every bot and print the balance table instead of single races.
    bool isBalance = false;
    // Check every level file of the assets folder and print its problems instead of playing.
    bool isValidateLevels = false;
    // Print every component type's fields with their defaults and inspector annotations instead of playing.
    bool isDescribeFields = false;
    // Threads --balance plays its races on: --jobs, else the machine's cores (at least 1).
    int32_t jobs = 1;
    // Where --balance also writes its win rates as an SVG bar chart.
    std::optional<std::filesystem::path> plot;
    // The folder given by --data-dir; unset: the platform's default.
    std::optional<std::filesystem::path> dataDirectory;
    // The scene relative to the assets folder.
    std::filesystem::path scene = "scenes/main.json";
    // Everything of the run but the data folder and the scene's full path, which the caller resolves.
    HeadlessRun run;
    // The window, and what a screenshot run renders and plays; used unless --headless.
    WindowedRun windowed;
    // --replay: the recorded run to play again, headless unless --window is given.
    std::optional<std::filesystem::path> replay;
    bool isWindowGiven = false;
    // --level as given (1 = the first level); checked against the scene's levels once the assets are known.
    std::optional<int32_t> level;
    bool isSeedGiven = false;
    // --preview: the level's picture from above instead of a race.
    std::optional<std::filesystem::path> preview;
    // --heatmap: after the headless races, the picture with where they went wrong over it.
    std::optional<std::filesystem::path> heatmap;
};

// The seed of a windowed run: `clockSeed` for a window played by hand without --seed, so each launch is a
// new race; otherwise the run's seed (a replay's, --seed's, or a script's or screenshot's fixed default).
uint64_t WindowSeed(const CommandLine& line, uint64_t clockSeed);

// Exit status after a refused command line.
inline constexpr int kBadCommandLine = 2;

// The options, or the exit status to stop with: 0 after --help (written to `out`), kBadCommandLine after
// one error line on `err`.
std::variant<CommandLine, int> ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                                std::ostream& err);

}  // namespace app
