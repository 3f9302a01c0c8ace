/*
 * Builds the table of options that the parser walks, one row per option. A flag row hands the
 * parser a reference to a bool inside CommandLine; a value row has a reader that checks the text,
 * stores the result and returns an empty string, or returns the rest of an error line. Readers run
 * after parsing, in row order, so they may ask which other options were given and refuse
 * combinations. Rows marked shapesTheRace are the ones --replay rejects, since the recording
 * decides the run.
 */
#include "app/command_options.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "app/bot_table.h"
#include "app/run_limits.h"

namespace app {

namespace {

constexpr int64_t kMostFrames = 1000000000;
// Races of each level and bot that --balance plays without --races.
constexpr int32_t kBalanceRaces = 50;

// The whole text as a decimal number within [least, most]; no sign, spaces or other characters.
template <class T>
std::optional<T> WholeNumber(const std::string& text, T least, T most) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first foreign character, so "12x" leaves stop short of end; an
    // overflow such as "99999999999" into an int32_t uses up every digit and shows only in error.
    // A signed type accepts a leading minus, and "-0" would read as 0, so the sign is refused by
    // itself, after the empty test that makes front() valid.
    if (text.empty() || text.front() == '-' || error != std::errc() || stop != end || value < least ||
        value > most) {
        return std::nullopt;
    }
    return value;
}

// The whole text as a plain decimal number of seconds within [0, most]: digits with at most one point,
// no sign, exponent or other characters.
std::optional<double> Seconds(const std::string& text, double most) {
    // Letters are refused first, which shuts out "1e3", "inf" and "nan". A second point passes
    // this test, but from_chars stops at it, so "1.2.3" fails below on stop != end; ".5" is
    // accepted and "." alone is refused as an error.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end || !(value >= 0.0 && value <= most))
        return std::nullopt;
    return value;
}

// Words the bounds for help texts and refusals, so that what the user reads comes from the same
// constants as the check: RangeText<int64_t>(1, kMostFrames) gives "a whole number from 1 to
// 1000000000".
template <class T>
std::string RangeText(T least, T most) {
    return "a whole number from " + std::to_string(least) + " to " + std::to_string(most);
}

// %g drops trailing zeros, which std::to_string would keep: 0.25 prints as "0.25" and not
// "0.250000". It writes at most six significant digits, so the result fits the buffer with room to
// spare.
std::string Decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The rest of the error line: what the option takes, and what it was given.
std::string Takes(const std::string& what, const std::string& given) {
    // ParseCommandLine puts the option's name in front, so --frames 0 ends as: stonesprint:
    // --frames takes a whole number from 1 to 1000000000, not "0".
    return "takes " + what + ", not \"" + given + "\"";
}

// Reads a whole number in [least, most] into `field`.
template <class T>
auto WholeInto(T least, T most, T& (*field)(CommandLine&)) {
    // Everything is captured by value, the accessor included, because the reader stays in the
    // table long after this call returns. A refusal returns before the accessor is called, so the
    // field keeps its earlier value. Callers spell out T, since it cannot be deduced from a lambda
    // passed as the accessor.
    return [least, most, field](const std::string& text, const GivenOptions&, CommandLine& line) {
        const std::optional<T> value = WholeNumber<T>(text, least, most);
        if (!value)
            return Takes(RangeText<T>(least, most), text);
        field(line) = *value;
        return std::string();
    };
}

// Names, descriptions and the default are taken from the bot table and a fresh HeadlessRun, so a
// new bot or a changed default shows in --help by itself. With four bots the separators are ", ",
// ", " and " or ".
std::string BotHelp() {
    std::string help = "Who plays: ";
    const auto bots = BotTypes();
    for (size_t i = 0; i < bots.size(); ++i) {
        if (i > 0)
            help += i + 1 == bots.size() ? " or " : ", ";
        help += std::string(bots[i].name) + " (" + std::string(bots[i].help) + ")";
    }
    return help + "; default " + std::string(BotName(HeadlessRun{}.bot));
}

// Row order is also the order in which readers run, so of several bad values the earliest row's is
// the one reported. Fields a row leaves out keep their defaults; those it names must follow the
// order in which CommandOption declares them.
std::vector<CommandOption> MakeOptions() {
    using Given = const GivenOptions&;
    std::vector<CommandOption> options;
    options.push_back({.name = "--headless",
                       .help = "Run without a window; without it the game opens one",
                       .flag = [](CommandLine& line) -> bool& { return line.isHeadless; }});
    options.push_back({.name = "--bot",
                       .valueName = "NAME",
                       .help = BotHelp(),
                       .shapesTheRace = true,
                       .read = [](const std::string& text, Given, CommandLine& line) {
                           // An unknown name leaves the run's bot alone and is answered with the
                           // names in table order: "brave" gives takes careful, reckless, idle or
                           // timid, not "brave".
                           const std::optional<BotKind> kind = BotFromName(text);
                           if (!kind)
                               return Takes(BotNameList(), text);
                           line.run.bot = *kind;
                           return std::string();
                       }});
    options.push_back({.name = "--level",
                       .valueName = "N",
                       .help = "The level to play, 1 being the first; a number past the last level is refused; "
                               "default: the one after the levels the data folder counts as completed",
                       .shapesTheRace = true,
                       .read = [](const std::string& text, Given, CommandLine& line) {
                           // A level below 1 is refused here, which keeps the N - 1 below from
                           // going under 0; INT32_MAX is only the limit of the type.
                           line.level = WholeNumber<int32_t>(text, 1, INT32_MAX);
                           if (!line.level)
                               return Takes("a level number from 1", text);
                           // The game saves how many levels were completed: level N starts from N - 1.
                           line.run.startLevel = *line.level - 1;
                           return std::string();
                       }});
    options.push_back({.name = "--stay",
                       .help = "After a win play the same level again instead of the next, for working on one "
                               "level",
                       .flag = [](CommandLine& line) -> bool& { return line.run.staysOnLevel; },
                       .shapesTheRace = true});
    options.push_back({.name = "--races",
                       .valueName = "N",
                       .help = "Races to play, " + RangeText<int32_t>(1, kMostRaces) +
                               "; after a win the bot taps NEXT, after a loss RETRY; default 1",
                       .shapesTheRace = true,
                       .read = WholeInto<int32_t>(
                           1, kMostRaces, [](CommandLine& line) -> int32_t& { return line.run.races; })});
    options.push_back({.name = "--seed",
                       .valueName = "S",
                       .help = "Seed of the random generator, " + RangeText<uint64_t>(0, UINT64_MAX) +
                               "; a seed replays a run exactly; default 1, but a new one from the clock "
                               "for each launch of the window played by hand",
                       .shapesTheRace = true,
                       .read = [](const std::string& text, const GivenOptions& given, CommandLine& line) {
                           // Recorded apart from the number because --seed 1 equals the default in
                           // value but not in effect: a window played by hand then races with seed
                           // 1, where without the option WindowSeed takes the clock's.
                           line.isSeedGiven = true;
                           return WholeInto<uint64_t>(0, UINT64_MAX, [](CommandLine& seeded) -> uint64_t& {
                               return seeded.run.seed;
                           })(text, given, line);
                       }});
    options.push_back(
        {.name = "--reaction",
         .valueName = "SECONDS",
         .help = "How late the careful bot sees the watcher turn, in seconds from 0 to " +
                 Decimal(kLongestReaction) + "; default " + Decimal(HeadlessRun{}.reactionSeconds),
         .shapesTheRace = true,
         .read = [](const std::string& text, Given, CommandLine& line) {
             const std::optional<double> seconds = Seconds(text, kLongestReaction);
             if (!seconds)
                 return Takes("a number of seconds from 0 to " + Decimal(kLongestReaction), text);
             line.run.reactionSeconds = *seconds;
             return std::string();
         }});
    options.push_back({.name = "--data-dir",
                       .valueName = "DIR",
                       .help =
                           "Folder for settings, saves and analytics.jsonl; default $STONESPRINT_DATA_DIR, "
                           "else $XDG_DATA_HOME/stonesprint, else ~/.local/share/stonesprint",
                       .read = [](const std::string& text, Given, CommandLine& line) {
                           // An empty name would still set the optional, and a set but empty path
                           // differs from an unset one, which stands for the platform's default.
                           // Whether the folder exists is not checked here.
                           if (text.empty())
                               return Takes("a folder", text);
                           line.dataDirectory = text;
                           return std::string();
                       }});
    // A row with both a flag and a reader: the parser sets isBalance, then the reader checks the
    // combination and fills in the race count. A flag has no value, so the reader ignores its
    // text.
    options.push_back(
        {.name = "--balance",
         .help =
             "Play --races races (default 50) of every level (or the --level given) with each bot and print "
             "win rate with its 95% interval, mean place, mean race time, mean times turned to stone and "
             "the level's target per level and bot",
         .flag = [](CommandLine& line) -> bool& { return line.isBalance; },
         .shapesTheRace = true,
         .read =
             [](const std::string&, Given given, CommandLine& line) {
                 if (given.Has("--validate-levels"))
                     return Takes("no --validate-levels with it", "--validate-levels");
                 // Asking whether --races was given, instead of comparing the count, keeps an
                 // explicit --races 1 at 1, though that is also the usual default; without --races
                 // the count becomes 50.
                 if (!given.Has("--races"))
                     line.run.races = kBalanceRaces;
                 return std::string();
             }});
    options.push_back({.name = "--jobs",
                       .valueName = "N",
                       .help = "With --balance: races played at once, each on a thread of its own, " +
                               RangeText<int32_t>(1, kMostJobs) +
                               "; the report is the same for any number; default the machine's cores",
                       .read = [](const std::string& text, Given given, CommandLine& line) {
                           // Tested before the number, so --jobs x without --balance is answered
                           // with the missing --balance.
                           if (!given.Has("--balance"))
                               return Takes("--balance with it", text);
                           return WholeInto<int32_t>(1, kMostJobs, [](CommandLine& line) -> int32_t& {
                               return line.jobs;
                           })(text, given, line);
                       }});
    options.push_back({.name = "--plot",
                       .valueName = "FILE.svg",
                       .help = "With --balance: also write the win rates as an SVG bar chart to FILE",
                       .read = [](const std::string& text, Given given, CommandLine& line) {
                           if (!given.Has("--balance"))
                               return Takes("--balance with it", text);
                           if (text.empty())
                               return Takes("a file name", text);
                           line.plot = text;
                           return std::string();
                       }});
    // Marked as shaping the race although it plays none, so that --replay refuses it through the
    // same loop as the others.
    options.push_back({.name = "--validate-levels",
                       .help =
                           "Check every level file under the assets folder's levels/ and print one line per "
                           "problem; exit status 1 on any",
                       .flag = [](CommandLine& line) -> bool& { return line.isValidateLevels; },
                       .shapesTheRace = true});
    options.push_back({.name = "--describe-fields",
                       .help = "Print every component type's fields, one line each: kind, default value and "
                               "inspector annotations (headers, ranges, read-only, hidden); then exit",
                       .flag = [](CommandLine& line) -> bool& { return line.isDescribeFields; }});
    options.push_back({.name = "--json",
                       .help = "Print each race and the summary as one JSON object per line",
                       .flag = [](CommandLine& line) -> bool& { return line.isJson; }});
    // whenAbsent makes the reader run even without the option, so the built-in folder gets the
    // same existence check as one typed in: a game moved away from its assets stops here with an
    // error line.
    options.push_back({.name = "--assets",
                       .valueName = "DIR",
                       .help = "Assets folder; default the one built with the game",
                       .whenAbsent = std::string(STONESPRINT_ASSETS_DIR),
                       .read = [](const std::string& text, Given, CommandLine& line) {
                           std::error_code error;
                           // The overload with an error_code returns false instead of throwing
                           // when the path cannot be examined, so such a path is refused like a
                           // missing one; a plain file is refused too.
                           if (!std::filesystem::is_directory(text, error))
                               return Takes("an existing folder", text);
                           line.run.assetsDirectory = text;
                           return std::string();
                       }});
    options.push_back({.name = "--scene",
                       .valueName = "FILE",
                       .help = "Scene file relative to the assets folder; default scenes/main.json",
                       .read = [](const std::string& text, Given, CommandLine& line) {
                           if (text.empty())
                               return Takes("a scene file", text);
                           line.scene = text;
                           return std::string();
                       }});
    options.push_back({.name = "--window",
                       .valueName = "TEXT",
                       .help =
                           "Window size in pixels, WxH (default 540x1170, a portrait phone); with --replay "
                           "the size may be left out",
                       .isValueOptional = true,
                       .read = [](const std::string& text, Given, CommandLine& line) {
                           // Set before the text is looked at, because --window with no size is
                           // still a request for a window: --replay FILE --window arrives here
                           // with empty text, sets the flag and leaves the size alone.
                           line.isWindowGiven = true;
                           if (text.empty())
                               return std::string();
                           const std::optional<glm::ivec2> size = ParseWindowSize(text);
                           if (!size)
                               return Takes("WxH, each side 64 to 16384 pixels, like 540x1170", text);
                           line.windowed.windowSize = *size;
                           return std::string();
                       }});
    options.push_back({.name = "--fullscreen",
                       .help = "Fill the screen",
                       .flag = [](CommandLine& line) -> bool& { return line.windowed.isFullscreen; }});
    options.push_back({.name = "--dev",
                       .help = "Show the developer's tools: the DBG button, the debug overlay and F1's debug "
                               "panel",
                       .flag = [](CommandLine& line) -> bool& { return line.windowed.hasDeveloperTools; }});
    options.push_back({.name = "--frames",
                       .valueName = "TEXT",
                       .help =
                           "With --screenshot (or --script): frames to render before the picture is taken "
                           "(or the run ends)",
                       .read = [](const std::string& text, Given given, CommandLine& line) {
                           // The range comes first, so --frames 0 is refused for its number even
                           // when no partner is given either. --script may go without --frames,
                           // but --screenshot may not: its own reader asks for the count.
                           const std::optional<int64_t> count = WholeNumber<int64_t>(text, 1, kMostFrames);
                           if (!count)
                               return Takes(RangeText<int64_t>(1, kMostFrames), text);
                           // Either partner is enough. Both are marked as shaping the race, so
                           // --frames needs no mark of its own for --replay to turn the
                           // combination down.
                           if (!given.Has("--screenshot") && !given.Has("--script"))
                               return Takes("--screenshot or --script with it", text);
                           line.windowed.frames = *count;
                           return std::string();
                       }});
    options.push_back({.name = "--screenshot",
                       .valueName = "FILE",
                       .help = "Render --frames frames, write the last as a PNG here, exit",
                       .shapesTheRace = true,
                       .read = [](const std::string& text, Given given, CommandLine& line) {
                           if (text.empty())
                               return Takes("a PNG file and --frames with it", text);
                           // The file name is fine: what is missing is the count of frames.
                           if (!given.Has("--frames"))
                               return std::string("takes --frames with it, to know when to take the picture");
                           line.windowed.screenshot = text;
                           return std::string();
                       }});
    options.push_back({.name = "--script",
                       .valueName = "FILE",
                       .help = "Timed pointer and key actions for the windowed run (see the README)",
                       .shapesTheRace = true,
                       .read = [](const std::string& text, Given, CommandLine& line) {
                           // As with a screenshot, a set script keeps WindowSeed off the clock, so
                           // the timed actions meet a race started from the same seed at each
                           // launch.
                           line.windowed.script = text;
                           return std::string();
                       }});
    options.push_back({.name = "--sound-log",
                       .valueName = "FILE.jsonl",
                       .help =
                           "With --script: write each moment the race's sound answers, with its frame, game "
                           "time and the mixer's clock, to FILE, and keep the frames to the mixer's clock "
                           "(for listening tests on SDL's disk audio driver; see the README)",
                       .read = [](const std::string& text, Given given, CommandLine& line) {
                           // --replay is refused here by name, though it would also be refused for
                           // the --script this option needs: this row comes before --replay's, so
                           // its reader answers first.
                           if (text.empty() || !given.Has("--script") || given.Has("--replay"))
                               return Takes("a file, and --script with it", text);
                           line.windowed.soundLog = text;
                           return std::string();
                       }});
    options.push_back({.name = "--trace",
                       .valueName = "FILE.jsonl",
                       .help = "With --headless (or --replay): write every racer's position and state every 0.1 s "
                               "of race time to FILE, and report each racer that stood still for over 3 s while "
                               "neither stone nor finished",
                       .read = [](const std::string& text, Given given, CommandLine& line) {
                           // Either --headless or --replay will do, and --replay passes even when
                           // --window joins it. The row is not marked as shaping the race, which
                           // lets a recorded run be traced while it plays again.
                           if (text.empty() || given.Has("--balance") || given.Has("--validate-levels") ||
                               (!given.Has("--headless") && !given.Has("--replay")))
                               return Takes("a file, --headless or --replay, and no --balance or "
                                            "--validate-levels with it",
                                            text);
                           line.run.traceFile = text;
                           return std::string();
                       }});
    options.push_back({.name = "--preview",
                       .valueName = "FILE.png",
                       .help =
                           "Draw the level (--level, default the first) from above to FILE and exit: track, "
                           "walls, blocks, crates, grass, racers with their names, start, finish, each look "
                           "set's ray fan as obstacles cut it, and a scale bar; --window sets its size "
                           "(default 900x1400)",
                       .read = [](const std::string& text, Given given, CommandLine& line) {
                           // The picture takes the place of a race, so modes with work of their
                           // own are refused one by one. --replay has to be named here because
                           // this row is not marked as shaping the race.
                           if (text.empty() || given.Has("--balance") || given.Has("--validate-levels") ||
                               given.Has("--replay") || given.Has("--heatmap"))
                               return Takes(
                                   "a PNG file, and no --balance, --validate-levels, --replay or "
                                   "--heatmap with it",
                                   text);
                           line.preview = text;
                           return std::string();
                       }});
    options.push_back({.name = "--heatmap",
                       .valueName = "FILE.png",
                       .help =
                           "With --level, and --headless or --balance: after the races (all on that level) "
                           "draw the level's picture from above to FILE with where the player was turned to "
                           "stone and where the watcher's rays were blocked, summed over the races",
                       .shapesTheRace = true,
                       .read = [](const std::string& text, Given given, CommandLine& line) {
                           // The test covers three needs: a file to write, a mode that plays the
                           // races to sum, and one fixed level, as places on different levels
                           // cannot share one picture. --heatmap heat.png --balance is refused
                           // until --level joins it.
                           if (text.empty() || (!given.Has("--headless") && !given.Has("--balance")) ||
                               !given.Has("--level") || given.Has("--validate-levels"))
                               return Takes("a PNG file, --level, and --headless or --balance with it", text);
                           line.heatmap = text;
                           // The heat of one level: a win does not move the run on to the next.
                           line.run.staysOnLevel = true;
                           return std::string();
                       }});
    options.push_back({.name = "--watch",
                       .help =
                           "In the window: reload the level files whenever one of them changes on disk (as "
                           "F5 does), check them and restart the race; a broken edit shows its problems "
                           "on screen and the last good level plays on",
                       .flag = [](CommandLine& line) -> bool& { return line.windowed.watchesLevels; }});
    options.push_back({.name = "--record",
                       .valueName = "FILE",
                       .help = "Write the run's seed, level and every frame's delta and input to FILE for "
                               "--replay (JSON lines, see the README)",
                       .read = [](const std::string& text, Given given, CommandLine& line) {
                           // --balance plays many runs and --replay takes its input from a file
                           // already, so neither goes with a recording of one run. Neither
                           // --headless nor --window is asked for.
                           if (text.empty() || given.Has("--balance") || given.Has("--validate-levels") ||
                               given.Has("--replay"))
                               return Takes("a file, and no --balance, --validate-levels or --replay with it",
                                            text);
                           line.run.recordFile = text;
                           return std::string();
                       }});
    options.push_back({.name = "--replay",
                       .valueName = "FILE",
                       .help =
                           "Play a recorded run again from FILE, headless (or in a window with --window); "
                           "the seed, level and bot come from the file",
                       .read = [](const std::string& text, Given given, CommandLine& line) {
                           // Walking the table instead of a fixed list means a new row marked
                           // shapesTheRace is refused here without further work. Readers may call
                           // CommandOptions() because they run after the table is finished; a call
                           // from within MakeOptions would re-enter the static's initialization.
                           for (const CommandOption& other : CommandOptions()) {
                               // The first marked row in table order is named, not the first on
                               // the command line: --replay run.jsonl --seed 4 --bot idle is
                               // answered with --bot, whose row comes earlier.
                               if (other.shapesTheRace && given.Has(other.name))
                                   return Takes("a file, whose run no " + other.name + " changes", text);
                           }
                           if (text.empty())
                               return Takes("a file", text);
                           line.replay = text;
                           return std::string();
                       }});
    return options;
}

}  // namespace

// The table is built on the first call and kept for the life of the program, so both passes of
// ParseCommandLine and the --replay reader see the same rows in the same order, and references to
// them stay valid.
const std::vector<CommandOption>& CommandOptions() {
    static const std::vector<CommandOption> options = MakeOptions();
    return options;
}

}  // namespace app
