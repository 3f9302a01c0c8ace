// Stone Sprint: reads the command line and plays headless races on the main scene, one report line per
// race and a summary on standard output; the game's own log goes to standard error.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/balance_report.h"
#include "app/bot_table.h"
#include "app/command_line.h"
#include "app/engine_setup.h"
#include "app/headless_runner.h"
#include "app/level_preview.h"
#include "app/level_version.h"
#include "app/race_heat.h"
#include "app/race_report.h"
#include "app/replay_file.h"
#include "app/windowed_runner.h"
#include "engine/core/component_registry.h"
#include "engine/core/data_directory.h"
#include "engine/core/field_describer.h"
#include "engine/core/log.h"
#include "tools/level_validator.h"

namespace {

// Exit status when a race was not decided within the time limit.
constexpr int kUndecidedRace = 3;

// The --level's picture from above to `file` (--preview), with the races' heat over it when given
// (--heatmap); RunPreview's status.
int DrawLevelPicture(const app::CommandLine& line, const std::filesystem::path& file,
                     const app::RaceHeat* heat) {
    app::HeadlessRun game = line.run;
    game.scene = game.assetsDirectory / line.scene;
    app::PreviewRun picture;
    picture.file = file;
    picture.level = line.level.value_or(1);
    game.startLevel = picture.level - 1;
    picture.heat = heat;
    if (line.isWindowGiven)
        picture.size = line.windowed.windowSize;
    return app::RunPreview(picture, game, line.dataDirectory);
}

// The level's picture from above with the races' heat over it, to --heatmap.
int DrawHeatMap(const app::CommandLine& line, const app::RaceHeat& heat) {
    return DrawLevelPicture(line, *line.heatmap, &heat) == 0 ? 0 : 1;
}

// Every level with every bot; the table (or JSON rows) on standard output, the chart to --plot.
int RunBalanceCommand(const app::CommandLine& line) {
    app::BalanceRun balance;
    balance.scene = line.run.scene;
    balance.assetsDirectory = line.run.assetsDirectory;
    // The races save level counts as they go; the player's own data folder keeps its progress.
    balance.dataDirectory = line.run.dataDirectory / "balance";
    balance.races = line.run.races;
    balance.onlyLevel = line.level;
    balance.seed = line.run.seed;
    balance.reactionSeconds = line.run.reactionSeconds;
    balance.jobs = line.jobs;
    std::vector<app::RaceHeat> heats;
    if (line.heatmap)
        balance.heats = &heats;
    std::optional<std::vector<app::BalanceRow>> rows;
    try {
        rows = app::RunBalance(balance);
    } catch (const std::bad_alloc&) {
        // The races' own failures are caught on their threads; this is the report's bookkeeping.
        std::cerr << "stonesprint: --balance: out of memory\n";
        return 1;
    }
    if (!rows)
        return 1;
    std::cout << (line.isJson ? app::BalanceJson(*rows) : app::BalanceTable(*rows)) << std::flush;
    if (line.plot) {
        std::ofstream svg(*line.plot);
        svg << app::BalanceSvg(*rows);
        if (!svg.flush()) {
            std::cerr << "stonesprint: cannot write the chart to " << line.plot->string() << '\n';
            return 1;
        }
    }
    if (line.heatmap) {
        app::RaceHeat heat;
        for (const app::RaceHeat& race : heats) {
            heat.stones.insert(heat.stones.end(), race.stones.begin(), race.stones.end());
            heat.blockedRays.insert(heat.blockedRays.end(), race.blockedRays.begin(), race.blockedRays.end());
            heat.races += race.races;
        }
        return DrawHeatMap(line, heat);
    }
    return 0;
}

// A seed for a window played by hand: the clock's nanoseconds, so no two launches meet the same rivals.
uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// Exit status for a replay file that cannot be played, as for any other bad input.
constexpr int kBadReplay = 2;

// The recorded run's file, checked against the shipped levels; what shaped the race comes from it.
std::optional<app::Replay> OpenReplay(app::CommandLine& line) {
    std::string problem;
    std::optional<app::Replay> replay = app::LoadReplay(*line.replay, problem);
    if (replay && replay->header.player != app::kWindowPlayer && !app::BotFromName(replay->header.player))
        problem =
            "line 1: \"player\" must be " + app::BotNameList(", ") + " or " + std::string(app::kWindowPlayer);
    else if (replay)
        problem = app::CheckReplayLevels(*replay, line.run.assetsDirectory);
    if (!problem.empty()) {
        std::cerr << "stonesprint: " << line.replay->string() << ": " << problem << '\n';
        return std::nullopt;
    }
    const app::ReplayHeader& header = replay->header;
    line.run.seed = header.seed;
    line.run.startLevel = header.level;
    line.run.bot = app::BotFromName(header.player).value_or(app::BotKind::Idle);
    line.run.reactionSeconds = header.reactionSeconds;
    line.run.raceTimeLimit = header.raceTimeLimit;
    line.run.staysOnLevel = header.staysOnLevel;
    line.scene = header.scene;
    return replay;
}

// --level names one of the scene's levels; past the last one it is refused with the range, as any other
// value out of range is.
bool IsLevelInScene(const app::CommandLine& line) {
    const std::optional<int32_t> levels = app::CountLevels(line.run.assetsDirectory / line.scene);
    if (!levels)
        return false;
    if (*line.level > *levels) {
        std::cerr << "stonesprint: --level takes a level number from 1 to " << *levels << ", not \""
                  << *line.level << "\"\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Past the file-size limit a write should fail (and the writers roll back), not kill the game.
    std::signal(SIGXFSZ, SIG_IGN);
    auto parsed = app::ParseCommandLine(argc, argv, std::cout, std::cerr);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    app::CommandLine& line = std::get<app::CommandLine>(parsed);

    // The report owns standard output; the game's lines would break a JSON reader's stream.
    engine::Log::SetSink([](engine::LogLevel, std::string_view text) { std::cerr << text << '\n'; });
    if (line.isDescribeFields) {
        engine::ComponentRegistry registry;
        app::RegisterAllComponents(registry);
        std::cout << engine::DescribeComponentFields(registry) << std::flush;
        return 0;
    }
    std::optional<app::Replay> replay;
    if (line.replay) {
        replay = OpenReplay(line);
        if (!replay)
            return kBadReplay;
        line.run.replay = &*replay;
    }
    if (line.level && !IsLevelInScene(line))
        return app::kBadCommandLine;
    if (line.preview)
        return DrawLevelPicture(line, *line.preview, nullptr);
    auto printRace = [&line](const app::RaceResult& race) {
        std::cout << app::RaceLine(race, line.run.raceTimeLimit, line.isJson) << std::endl;
    };
    const bool isWindowed =
        replay ? line.isWindowGiven : !line.isHeadless && !line.isBalance && !line.isValidateLevels;
    if (isWindowed) {
        app::HeadlessRun game = line.run;
        game.scene = game.assetsDirectory / line.scene;
        // Played by hand, each launch is a new race; a script or a screenshot must draw the same every time.
        game.seed = app::WindowSeed(line, ClockSeed());
        if (auto exitCode = app::RunWindowed(line.windowed, game, line.dataDirectory, printRace))
            return *exitCode;
        // No display: one headless race with the careful bot, reported as any headless race is (a replay
        // plays its own input).
        if (!replay)
            line.run.bot = app::BotKind::Careful;
    }
    engine::DataDirectory::Set(engine::DataDirectory::Resolve(line.dataDirectory));
    if (std::string problem; !engine::DataDirectory::EnsureWritable(engine::DataDirectory::Get(), problem)) {
        std::cerr << "stonesprint: the data folder " << problem << "\n";
        return 2;
    }
    app::HeadlessRun& run = line.run;
    run.dataDirectory = engine::DataDirectory::Get();
    run.scene = run.assetsDirectory / line.scene;

    if (line.isValidateLevels) {
        const std::vector<std::string> problems = tools::ValidateLevels(line.run.assetsDirectory);
        for (const std::string& problem : problems)
            std::cout << problem << '\n';
        return problems.empty() ? 0 : 1;
    }
    if (line.isBalance)
        return RunBalanceCommand(line);

    app::RaceHeat heat;
    if (line.heatmap)
        run.heat = &heat;
    bool hasUndecided = false;
    const auto summary = app::RunHeadless(run, [&](const app::RaceResult& race) {
        hasUndecided = hasUndecided || race.isUndecided;
        printRace(race);
    });
    if (!summary)
        return 1;
    for (const app::StillRacer& still : summary->stillRacers)
        std::cout << app::StillRacerLine(still, line.isJson) << '\n';
    std::cout << app::SummaryLine(*summary, line.isJson) << std::endl;
    if (line.heatmap && DrawHeatMap(line, heat) != 0)
        return 1;
    return hasUndecided ? kUndecidedRace : 0;
}
