// Stone Sprint: parses the command line and runs the game, windowed or headless.

#include <iostream>
#include <optional>

#include <CLI/CLI.hpp>

#include "app/headless_runner.h"
#include "app/windowed_runner.h"
#include "engine/core/data_directory.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
    CLI::App cli{"Stone Sprint: run to the finish while the watcher isn't looking."};
    bool isHeadless = false;
    app::HeadlessRun run;
    run.assetsDirectory = STONESPRINT_ASSETS_DIR;
    std::string scene = "scenes/main.json";
    std::optional<std::string> dataDirectory;
    cli.add_flag("--headless", isHeadless, "Run without a window");
    cli.add_option("--seed", run.seed, "Seed of the random generator (a seed replays a race)");
    auto* frames = cli.add_option("--frames", run.frames, "Frames to run headless (with --races, at most)")
                       ->check(CLI::PositiveNumber);
    cli.add_option("--races", run.races, "Races for the bot to play to their end")
        ->check(CLI::PositiveNumber);
    std::string player = "bot";
    cli.add_option("--player", player, "Who plays the races: bot (runs, stops while watched) or still")
        ->check(CLI::IsMember({"bot", "still"}));
    cli.add_option("--data-dir", dataDirectory, "Folder for settings and saves");
    cli.add_option("--assets", run.assetsDirectory, "Assets folder")->check(CLI::ExistingDirectory);
    cli.add_option("--scene", scene, "Scene file, relative to the assets folder");
    app::WindowedRun windowed;
    app::AddWindowedOptions(cli, windowed, frames);
    CLI11_PARSE(cli, argc, argv);

    engine::DataDirectory::Set(engine::DataDirectory::Resolve(dataDirectory));
    run.dataDirectory = engine::DataDirectory::Get();
    run.scene = run.assetsDirectory / scene;
    run.player = player == "still" ? app::BotStyle::Still : app::BotStyle::Runner;
    // A race takes well under a minute of game time; give each one two minutes of frames.
    if (run.races > 0 && frames->count() == 0)
        run.frames = int64_t{run.races} * 120 * 60;

    if (!isHeadless) {
        windowed.frames = frames->count() > 0 ? run.frames : 0;
        if (auto exitCode = app::RunWindowed(windowed, run, dataDirectory))
            return *exitCode;
        app::PrepareHeadlessFallback(run, frames->count() > 0);
    }
    return app::RunHeadless(run);
}
