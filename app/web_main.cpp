// Stone Sprint in a phone's browser. The page (web/index.html) passes the command line as the desktop takes
// it (--seed, --level, --dev, --headless --bot NAME for a bot playing on screen, --replay FILE after it
// fetched the file into the page's file system); the game waits for the saved data to arrive from
// IndexedDB, then plays on the canvas, one frame per animation frame of the page. Each decided race is
// printed as one JSON line on the console, as `stonesprint --json` prints it.

#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/command_line.h"
#include "app/level_version.h"
#include "app/race_bot.h"
#include "app/replay_file.h"
#include "app/web_game.h"
#include "app/web_state.h"
#include "engine/core/data_directory.h"
#include "engine/core/log.h"
#include "engine/platform/web/browser_page.h"
#include "engine/platform/web/browser_storage.h"

namespace {

// The data folder, kept in the page's IndexedDB.
constexpr const char* kDataFolder = "/data";

struct Page {
    app::WebGameSettings settings;
    std::optional<app::Replay> replay;
    std::unique_ptr<app::WebGame> game;
    double lastFrameAt = 0.0;
    bool hasFailed = false;
};

Page& ThePage() {
    static Page page;
    return page;
}

EM_JS(void, ShowProblemOnPage, (const char* text), {
    if (Module.showProblem)
        Module.showProblem(UTF8ToString(text));
});

void Fail(const std::string& problem) {
    ThePage().hasFailed = true;
    engine::Log::Error(problem);
    ShowProblemOnPage(problem.c_str());
    emscripten_cancel_main_loop();
}

// For the figures script: each frame's time inside the game (ms) and whether the watcher looked, kept only
// when the page asked for them.
EM_JS(int, IsRecordingFramesOnPage, (), { return Module.frameTimes ? 1 : 0; });
EM_JS(void, NoteFrameOnPage, (double milliseconds, int isLooking), {
    Module.frameTimes.push({at: performance.now(), ms: milliseconds, looking: isLooking != 0});
});

// Where the time to the first frame goes, for the figures script (performance.getEntriesByType("mark")).
EM_JS(void, MarkOnPage, (const char* name), { performance.mark(UTF8ToString(name)); });

EM_JS(void, ReportReadyOnPage, (), {
    if (Module.onGameReady)
        Module.onGameReady();
});

void RunFrame() {
    Page& page = ThePage();
    if (page.hasFailed)
        return;
    if (!page.game) {
        if (!engine::browser_storage::IsLoaded())
            return;
        MarkOnPage("stonesprint-saved-data");
        page.game = app::WebGame::Start(page.settings);
        if (!page.game) {
            Fail("Stone Sprint could not start: the console says why.");
            return;
        }
        MarkOnPage("stonesprint-scene");
        app::web_state::Attach(page.game.get());
        page.lastFrameAt = engine::browser_page::NowSeconds();
        page.game->Frame(0.0);
        // The first frame is drawn: the loading screen may go.
        ReportReadyOnPage();
        return;
    }
    const double now = engine::browser_page::NowSeconds();
    page.game->Frame(now - page.lastFrameAt);
    page.lastFrameAt = now;
    if (IsRecordingFramesOnPage() != 0)
        NoteFrameOnPage((engine::browser_page::NowSeconds() - now) * 1000.0, page.game->IsWatcherLooking() ? 1 : 0);
    engine::browser_storage::PersistSoon();
    if (page.game->IsFinished()) {
        engine::browser_storage::PersistNow();
        std::cout << "{\"replayFinished\":true,\"races\":" << page.game->Races().size() << "}" << std::endl;
        emscripten_cancel_main_loop();
    }
}

// The recorded run's file, checked against the shipped levels, as the desktop checks it.
bool OpenReplay(const app::CommandLine& line, Page& page) {
    std::string problem;
    std::optional<app::Replay> replay = app::LoadReplay(*line.replay, problem);
    if (replay && replay->header.player != app::kWindowPlayer && !app::BotFromName(replay->header.player))
        problem = "line 1: \"player\" must be reckless, careful, idle or window";
    else if (replay)
        problem = app::CheckReplayLevels(*replay, line.run.assetsDirectory);
    if (!problem.empty()) {
        Fail("stonesprint: " + line.replay->string() + ": " + problem);
        return false;
    }
    page.replay = std::move(replay);
    page.settings.replay = &*page.replay;
    page.settings.seed = page.replay->header.seed;
    page.settings.startLevel = page.replay->header.level;
    page.settings.scene = line.run.assetsDirectory / page.replay->header.scene;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Information to the console's log, errors to its error stream: the page's test reads both.
    engine::Log::SetSink([](engine::LogLevel level, std::string_view text) {
        (level == engine::LogLevel::Error ? std::cerr : std::cout) << text << std::endl;
    });
    auto parsed = app::ParseCommandLine(argc, argv, std::cout, std::cerr);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    const app::CommandLine& line = std::get<app::CommandLine>(parsed);

    std::string problem;
    if (!engine::browser_page::CreateWebGl2Context(problem)) {
        ShowProblemOnPage(problem.c_str());
        return 1;
    }
    Page& page = ThePage();
    engine::DataDirectory::Set(kDataFolder);
    page.settings.dataDirectory = kDataFolder;
    page.settings.assetsDirectory = line.run.assetsDirectory;
    page.settings.scene = line.run.assetsDirectory / line.scene;
    page.settings.seed = line.run.seed;
    page.settings.startLevel = line.run.startLevel;
    page.settings.hasDeveloperTools = line.windowed.hasDeveloperTools;
    // No hand on the page: the bot plays, on screen.
    if (line.isHeadless) {
        page.settings.bot = line.run.bot;
        page.settings.reactionSeconds = line.run.reactionSeconds;
    }
    if (line.replay && !OpenReplay(line, page))
        return 1;
    engine::browser_storage::Mount(kDataFolder);
    // Frames at the page's own pace (requestAnimationFrame); the engine's clocks do the rest.
    emscripten_set_main_loop(RunFrame, 0, false);
    return 0;
}
