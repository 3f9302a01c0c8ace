#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>

#include <CLI/CLI.hpp>

namespace app {

namespace {

constexpr int32_t kMostRaces = 100000;
constexpr int32_t kMostJobs = 1024;

// The whole text as a decimal number within [least, most]; no sign, spaces or other characters.
template <class T>
std::optional<T> WholeNumber(const std::string& text, T least, T most) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || text.front() == '-' || error != std::errc() || stop != end || value < least ||
        value > most) {
        return std::nullopt;
    }
    return value;
}

constexpr double kLongestReaction = 5.0;

// The whole text as a plain decimal number of seconds within [0, most]: digits with at most one point,
// no sign, exponent or other characters.
std::optional<double> Seconds(const std::string& text, double most) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end || !(value >= 0.0 && value <= most))
        return std::nullopt;
    return value;
}

template <class T>
std::string RangeText(T least, T most) {
    return "a whole number from " + std::to_string(least) + " to " + std::to_string(most);
}

class Refusal {
public:
    explicit Refusal(std::ostream& err) : err(err) {}
    // One line naming the option, what it takes and what it got.
    int Say(const std::string& option, const std::string& takes, const std::string& given) {
        err << "stonesprint: " << option << " takes " << takes << ", not \"" << given << "\"\n";
        return kBadCommandLine;
    }

private:
    std::ostream& err;
};

}  // namespace

std::variant<CommandLine, int> ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                                std::ostream& err) {
    CLI::App cli{
        "Stone Sprint: run to the finish while the watcher isn't looking.\n"
        "Opens a window; --headless plays races without one and reports them."};
    CommandLine line;
    line.run.assetsDirectory = STONESPRINT_ASSETS_DIR;
    std::string bot = "reckless";
    std::string level;
    std::string races = "1";
    std::string seed = "1";
    std::string reaction = "0.25";
    std::string dataDirectory;
    std::string assets = line.run.assetsDirectory.string();
    std::string scene = line.scene.string();
    std::string plot;
    std::string jobs;
    std::string frames;
    std::string window;
    std::string screenshot;
    std::string script;
    std::string record;
    std::string replay;
    cli.add_flag("--headless", line.isHeadless, "Run without a window; without it the game opens one");
    cli.add_option("--bot", bot,
                   "Who plays: reckless (holds the joystick forward all race, taps out of stone), "
                   "careful (runs only while the watcher shows its back) "
                   "or idle (never touches the joystick); default reckless")
        ->type_name("NAME");
    cli.add_option("--level", level,
                   "The saved level count to start from, " + RangeText<int32_t>(0, INT32_MAX) +
                       "; default: what the data folder holds")
        ->type_name("N");
    cli.add_option("--races", races,
                   "Races to play, " + RangeText<int32_t>(1, kMostRaces) +
                       "; after a win the bot taps NEXT, after a loss RETRY; default 1")
        ->type_name("N");
    cli.add_option("--seed", seed,
                   "Seed of the random generator, " + RangeText<uint64_t>(0, UINT64_MAX) +
                       "; a seed replays a run exactly; default 1")
        ->type_name("S");
    cli.add_option("--reaction", reaction,
                   "How late the careful bot sees the watcher turn, in seconds from 0 to 5; default 0.25")
        ->type_name("SECONDS");
    cli.add_option("--data-dir", dataDirectory,
                   "Folder for settings, saves and analytics.jsonl; default $STONESPRINT_DATA_DIR, "
                   "else $XDG_DATA_HOME/stonesprint, else ~/.local/share/stonesprint")
        ->type_name("DIR");
    cli.add_flag(
        "--balance", line.isBalance,
        "Play --races races (default 50) of every level with each bot and print win rate, mean place, "
        "mean race time and mean times turned to stone per level and bot");
    cli.add_option("--jobs", jobs,
                   "With --balance: races played at once, each on a thread of its own, " +
                       RangeText<int32_t>(1, kMostJobs) +
                       "; the report is the same for any number; default the machine's cores")
        ->type_name("N");
    cli.add_option("--plot", plot, "With --balance: also write the win rates as an SVG bar chart to FILE")
        ->type_name("FILE.svg");
    cli.add_flag("--validate-levels", line.isValidateLevels,
                 "Check every level file under the assets folder's levels/ and print one line per problem; "
                 "exit status 1 on any");
    cli.add_flag("--describe-fields", line.isDescribeFields,
                 "Print every component type's fields, one line each: kind, default value and inspector "
                 "annotations (headers, ranges, read-only, hidden); then exit");
    cli.add_flag("--json", line.isJson, "Print each race and the summary as one JSON object per line");
    cli.add_option("--assets", assets, "Assets folder; default the one built with the game")
        ->type_name("DIR");
    cli.add_option("--scene", scene, "Scene file relative to the assets folder; default scenes/main.json")
        ->type_name("FILE");
    cli.add_option("--window", window,
                   "Window size in pixels, WxH (default 540x1170, a portrait phone); with --replay the "
                   "size may be left out")
        ->expected(0, 1);
    cli.add_flag("--fullscreen", line.windowed.isFullscreen, "Fill the screen");
    cli.add_option("--frames", frames, "With --screenshot: frames to render before the picture is taken");
    cli.add_option("--screenshot", screenshot, "Render --frames frames, write the last as a PNG here, exit")
        ->type_name("FILE");
    cli.add_option("--script", script, "Timed pointer and key actions for the windowed run (see the README)")
        ->type_name("FILE");
    cli.add_option("--record", record,
                   "Write the run's seed, level and every frame's delta and input to FILE for --replay "
                   "(JSON lines, see the README)")
        ->type_name("FILE");
    cli.add_option("--replay", replay,
                   "Play a recorded run again from FILE, headless (or in a window with --window); the "
                   "seed, level and bot come from the file")
        ->type_name("FILE");
    cli.footer(
        "Exit status: 0 when every race was played, 1 when the scene cannot be loaded or a recording "
        "cannot be written, 2 for a bad command line or replay file, 3 when a race was not decided within "
        "300 s of game time.");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << cli.help();
        return 0;
    } catch (const CLI::ParseError& error) {
        err << "stonesprint: " << error.what() << " (see --help)\n";
        return kBadCommandLine;
    }

    Refusal refuse(err);
    if (cli.count("--record") > 0) {
        if (record.empty() || line.isBalance || line.isValidateLevels || cli.count("--replay") > 0)
            return refuse.Say("--record", "a file, and no --balance, --validate-levels or --replay with it",
                              record);
        line.run.recordFile = record;
    }
    if (cli.count("--replay") > 0) {
        for (const char* shaping : {"--bot", "--level", "--races", "--seed", "--reaction", "--balance",
                                    "--validate-levels", "--screenshot", "--script"}) {
            if (cli.count(shaping) > 0)
                return refuse.Say("--replay", std::string("a file, whose run no ") + shaping + " changes",
                                  replay);
        }
        if (replay.empty())
            return refuse.Say("--replay", "a file", replay);
        line.replay = replay;
    }
    line.isWindowGiven = cli.count("--window") > 0;
    if (cli.count("--window") > 0 && !window.empty()) {
        if (auto size = ParseWindowSize(window))
            line.windowed.windowSize = *size;
        else
            return refuse.Say("--window", "WxH, each side 64 to 16384 pixels, like 540x1170", window);
    }
    if (cli.count("--frames") > 0) {
        if (auto count = WholeNumber<int64_t>(frames, 1, 1000000000))
            line.windowed.frames = *count;
        else
            return refuse.Say("--frames", RangeText<int64_t>(1, 1000000000), frames);
    }
    if (cli.count("--screenshot") > 0) {
        if (screenshot.empty() || cli.count("--frames") == 0)
            return refuse.Say("--screenshot", "a PNG file and --frames with it", screenshot);
        line.windowed.screenshot = screenshot;
    }
    if (cli.count("--script") > 0)
        line.windowed.script = script;
    if (auto kind = BotFromName(bot))
        line.run.bot = *kind;
    else
        return refuse.Say("--bot", "reckless, careful or idle", bot);
    if (cli.count("--level") > 0) {
        line.run.startLevel = WholeNumber<int32_t>(level, 0, INT32_MAX);
        if (!line.run.startLevel)
            return refuse.Say("--level", RangeText<int32_t>(0, INT32_MAX), level);
    }
    if (line.isBalance && cli.count("--races") == 0)
        races = "50";
    if (cli.count("--plot") > 0) {
        if (!line.isBalance)
            return refuse.Say("--plot", "--balance with it", plot);
        if (plot.empty())
            return refuse.Say("--plot", "a file name", plot);
        line.plot = plot;
    }
    line.jobs = static_cast<int32_t>(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMostJobs));
    if (cli.count("--jobs") > 0) {
        if (!line.isBalance)
            return refuse.Say("--jobs", "--balance with it", jobs);
        if (auto count = WholeNumber<int32_t>(jobs, 1, kMostJobs))
            line.jobs = *count;
        else
            return refuse.Say("--jobs", RangeText<int32_t>(1, kMostJobs), jobs);
    }
    if (line.isBalance && line.isValidateLevels)
        return refuse.Say("--balance", "no --validate-levels with it", "--validate-levels");
    if (auto count = WholeNumber<int32_t>(races, 1, kMostRaces))
        line.run.races = *count;
    else
        return refuse.Say("--races", RangeText<int32_t>(1, kMostRaces), races);
    if (auto value = WholeNumber<uint64_t>(seed, 0, UINT64_MAX))
        line.run.seed = *value;
    else
        return refuse.Say("--seed", RangeText<uint64_t>(0, UINT64_MAX), seed);
    if (auto seconds = Seconds(reaction, kLongestReaction))
        line.run.reactionSeconds = *seconds;
    else
        return refuse.Say("--reaction", "a number of seconds from 0 to 5", reaction);
    if (cli.count("--data-dir") > 0) {
        if (dataDirectory.empty())
            return refuse.Say("--data-dir", "a folder", dataDirectory);
        line.dataDirectory = dataDirectory;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(assets, error))
        return refuse.Say("--assets", "an existing folder", assets);
    line.run.assetsDirectory = assets;
    if (scene.empty())
        return refuse.Say("--scene", "a scene file", scene);
    line.scene = scene;
    return line;
}

}  // namespace app
