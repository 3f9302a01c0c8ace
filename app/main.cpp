// Stone Sprint: reads the command line and plays headless races on the main scene, one report line per
// race and a summary on standard output; the game's own log goes to standard error.

#include <iostream>
#include <string>
#include <variant>

#include "app/command_line.h"
#include "app/headless_runner.h"
#include "app/race_report.h"
#include "engine/core/data_directory.h"
#include "engine/core/log.h"

namespace {

// Exit status when a race was not decided within the time limit.
constexpr int kUndecidedRace = 3;

}  // namespace

int main(int argc, char** argv) {
    auto parsed = app::ParseCommandLine(argc, argv, std::cout, std::cerr);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    app::CommandLine& line = std::get<app::CommandLine>(parsed);

    // The report owns standard output; the game's lines would break a JSON reader's stream.
    engine::Log::SetSink([](engine::LogLevel, std::string_view text) { std::cerr << text << '\n'; });
    if (!line.isHeadless)
        engine::Log::Info("The windowed game is not built yet, so Stone Sprint plays its races headless.");
    engine::DataDirectory::Set(engine::DataDirectory::Resolve(line.dataDirectory));
    if (std::string problem; !engine::DataDirectory::EnsureWritable(engine::DataDirectory::Get(), problem)) {
        std::cerr << "stonesprint: the data folder " << problem << "\n";
        return 2;
    }
    app::HeadlessRun& run = line.run;
    run.dataDirectory = engine::DataDirectory::Get();
    run.scene = run.assetsDirectory / line.scene;

    bool hasUndecided = false;
    const auto summary = app::RunHeadless(run, [&](const app::RaceResult& race) {
        hasUndecided = hasUndecided || race.isUndecided;
        std::cout << app::RaceLine(race, run.raceTimeLimit, line.isJson) << std::endl;
    });
    if (!summary)
        return 1;
    std::cout << app::SummaryLine(*summary, line.isJson) << std::endl;
    return hasUndecided ? kUndecidedRace : 0;
}
