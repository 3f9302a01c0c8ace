/*
 * Turns argv into a filled CommandLine in two passes over the option table. The first registers
 * the flags and value slots with CLI11 and lets it parse; the second hands the collected texts to
 * the options' readers. The checks wait for the second pass because a reader may ask which other
 * options were given, which is known only after parsing. The first refusal stops with one error
 * line.
 */
#include "app/command_line.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>

#include "app/command_options.h"
#include "app/run_limits.h"

namespace app {

namespace {

class GivenOnCli final : public GivenOptions {
public:
    explicit GivenOnCli(const CLI::App& cli) : cli(cli) {}
    bool Has(const std::string& option) const override { return cli.count(option) > 0; }

private:
    const CLI::App& cli;
};

}  // namespace

std::variant<CommandLine, int> ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                                std::ostream& err) {
    CLI::App cli{
        "Stone Sprint: run to the finish while the watcher isn't looking.\n"
        "Opens a window; --headless plays races without one and reports them."};
    CommandLine line;
    line.run.assetsDirectory = STONESPRINT_ASSETS_DIR;
    // hardware_concurrency() may return 0 when the count is unknown, which the clamp turns into
    // one thread.
    line.jobs = static_cast<int32_t>(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMostJobs));
    std::map<std::string, std::string> texts;
    for (const CommandOption& option : CommandOptions()) {
        if (option.flag != nullptr) {
            cli.add_flag(option.name, option.flag(line), option.help);
            continue;
        }
        // CLI11 keeps a reference to this slot until parse() fills it; a std::map does not move
        // its entries when later options add more.
        CLI::Option* added = cli.add_option(option.name, texts[option.name], option.help);
        added->type_name(option.valueName);
        if (option.isValueOptional)
            added->expected(0, 1);
    }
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

    const GivenOnCli given(cli);
    for (const CommandOption& option : CommandOptions()) {
        const bool isGiven = given.Has(option.name);
        // Plain flags have no reader and were set by parse(). An absent option is read only if its
        // row names a text for that case, as --assets does.
        if (!option.read || (!isGiven && !option.whenAbsent))
            continue;
        const std::string refusal =
            option.read(isGiven ? texts[option.name] : *option.whenAbsent, given, line);
        if (!refusal.empty()) {
            err << "stonesprint: " << option.name << " " << refusal << "\n";
            return kBadCommandLine;
        }
    }
    return line;
}

uint64_t WindowSeed(const CommandLine& line, uint64_t clockSeed) {
    const bool isScripted = line.windowed.script.has_value() || line.windowed.screenshot.has_value();
    // || binds tighter than ?:, so any one of the three conditions picks the run's seed.
    return line.replay || line.isSeedGiven || isScripted ? line.run.seed : clockSeed;
}

}  // namespace app
