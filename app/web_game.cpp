#include "app/web_game.h"

#include <algorithm>
#include <iostream>

#include "app/engine_setup.h"
#include "app/race_bot.h"
#include "app/race_recorder.h"
#include "app/race_report.h"
#include "app/race_watch.h"
#include "app/replay_feed.h"
#include "app/replay_file.h"
#include "app/screen_view.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/settings_store.h"
#include "engine/gl/gl_renderer.h"
#include "engine/gl/imgui_immediate_gui.h"
#include "engine/platform/file_analytics_sdk.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/web/browser_audio.h"
#include "engine/platform/web/browser_page.h"
#include "engine/platform/web/web_audio.h"
#include "engine/platform/web/web_haptics.h"
#include "engine/platform/web/web_platform.h"
#include "engine/ui/immediate_gui.h"
#include "game/flow/level_manager.h"
#include "tools/debug_manager.h"
#include "tools/developer_tools.h"

namespace app {
namespace {

constexpr double kFirstDelta = 1.0 / 60.0;
// A frame that took longer (the tab came back, a stall) counts as this long, so the game does not leap.
constexpr double kLongestDelta = 0.1;
// Seconds of a headless replay's frames played per animation frame.
constexpr double kHeadlessReplaySlice = 0.025;

}  // namespace

std::unique_ptr<WebGame> WebGame::Start(const WebGameSettings& settings) {
    std::unique_ptr<WebGame> game(new WebGame());
    engine::RuntimeOptions options;
    options.assetsDirectory = settings.assetsDirectory;
    options.dataDirectory = settings.dataDirectory;
    options.seed = settings.seed;
    // A headless recording replays headless, as on the desktop: nothing drawn, as fast as the page goes.
    options.isWindowed = settings.replay == nullptr || settings.replay->header.isWindowed;
    game->runtime = std::make_unique<engine::Runtime>(options);
    engine::Runtime& runtime = *game->runtime;
    RegisterAllComponents(runtime.Components());
    // Input first: the UI event system routes this frame's presses in its own frame-begin call.
    game->platform = &runtime.AddSystem<engine::WebPlatform>(runtime);
    InstallSystems(runtime);
    auto& services = *runtime.GetSystem<engine::PlatformServices>();
    services.UseHaptics<engine::WebHaptics>(&engine::browser_page::Vibrate);
    // A headless replay stays silent, as a headless run on the desktop.
    if (options.isWindowed)
        services.UseAudio<engine::WebAudio>(std::make_unique<engine::BrowserAudioOutput>());
    // The race reports read the analytics events; analytics.jsonl goes on being written as on the desktop.
    game->analytics =
        &services.UseAnalytics<RaceRecorder>(std::make_unique<engine::FileAnalyticsSdk>(settings.dataDirectory));
    engine::browser_page::FitCanvas(*game->platform);
    engine::browser_page::ListenForEvents(*game->platform);
    // One sample per pixel: multisampling on WebGL 2 would need a resolve pass the engine does not have.
    engine::GlRendererSettings rendererSettings;
    rendererSettings.samples = 1;
    game->renderer = &runtime.AddSystem<engine::GlRenderer>(runtime, rendererSettings);
    if (!game->renderer->IsReady()) {
        engine::Log::Error("The game cannot draw in this browser: a shader program did not build");
        return nullptr;
    }
    game->renderer->SetDrawableSize(game->platform->DrawableSize());
    engine::GlRenderer* renderer = game->renderer;
    game->platform->Resized.Add([renderer](glm::ivec2 size) { renderer->SetDrawableSize(size); });
    engine::GuiHost::Install(runtime).Use<engine::ImGuiImmediateGui>(runtime, *renderer);
    if (settings.hasDeveloperTools)
        tools::DeveloperTools::Enable(runtime);
    engine::Runtime* playing = &runtime;
    game->platform->DebugMenuRequested.Add([playing] { tools::ToggleDebugMenu(playing->GetScene()); });
    if (settings.startLevel)
        runtime.Settings().SetInt(game::LevelManager::PrefsLevelKey, *settings.startLevel);
    if (!runtime.LoadScene(settings.scene))
        return nullptr;
    game->replay = settings.replay;
    if (game->replay != nullptr) {
        const ReplayHeader& header = game->replay->header;
        game->watch = std::make_unique<RaceWatch>(runtime, BotFromName(header.player).value_or(BotKind::Idle),
                                                  header.isWindowed ? std::string(kWindowPlayer) : std::string(),
                                                  header.raceTimeLimit);
        game->feed = std::make_unique<ReplayFeed>(runtime, *game->replay);
    } else if (settings.bot) {
        game->bot = std::make_unique<RaceBot>(runtime, *settings.bot, settings.reactionSeconds);
        game->watch = std::make_unique<RaceWatch>(runtime, *settings.bot, std::string(), kLongestRaceTimeLimit);
    } else {
        game->watch =
            std::make_unique<RaceWatch>(runtime, BotKind::Idle, std::string(kWindowPlayer), kLongestRaceTimeLimit);
    }
    return game;
}

WebGame::~WebGame() = default;

bool WebGame::IsWatcherLooking() const {
    // Turned this far from showing its back, the watcher is looking (as the frame benchmark counts it).
    constexpr float kLookingDegrees = 3.0f;
    const std::optional<ScreenView::WatcherView> watcher = ScreenView(*runtime).FindWatcher();
    return watcher && watcher->turnedDegrees > kLookingDegrees;
}

double WebGame::RaceTimeLimit() const {
    return replay != nullptr ? replay->header.raceTimeLimit : kLongestRaceTimeLimit;
}

bool WebGame::IsFinished() const {
    return feed != nullptr && frame >= feed->FrameCount();
}

void WebGame::Frame(double measuredDelta) {
    if (feed != nullptr && !replay->header.isWindowed) {
        // Frames until this animation frame's share of time is spent, so the page stays responsive.
        const double start = engine::browser_page::NowSeconds();
        while (!IsFinished() && engine::browser_page::NowSeconds() - start < kHeadlessReplaySlice)
            PlayFrame(measuredDelta);
        return;
    }
    PlayFrame(measuredDelta);
}

void WebGame::PlayFrame(double measuredDelta) {
    if (IsFinished())
        return;
    ++frame;
    engine::browser_page::FitCanvas(*platform);
    if (feed != nullptr) {
        // The recorded delta as it was, to the tick.
        runtime->Frame(feed->DeltaOf(frame));
    } else {
        double delta = std::min(measuredDelta, kLongestDelta);
        if (frame == 1 || platform->TakeWasHidden() || delta <= 0.0)
            delta = kFirstDelta;
        runtime->Frame(delta);
    }
    if (bot != nullptr)
        bot->AfterFrame(true);
    if (std::optional<RaceResult> result = watch->AfterFrame(*analytics)) {
        result->number = static_cast<int32_t>(races.size()) + 1;
        races.push_back(*result);
        std::cout << RaceLine(*result, RaceTimeLimit(), true) << std::endl;
    }
}

}  // namespace app
