/*
 * Builds the game around an SDL window and steps it one frame at a time. Start() makes the window,
 * then the runtime, its systems and the renderer, and loads the scene last, each step using what
 * the earlier ones made. A failure on the way returns null, and the half-built game is freed with
 * its unique_ptr. The platform and renderer belong to the runtime, so the pointers kept to them
 * are good only while it lives.
 */
#include "app/windowed_game.h"

#include "app/engine_setup.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/settings_store.h"
#include "engine/gl/imgui_immediate_gui.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/sdl/sdl_audio.h"
#include "engine/platform/sdl/sdl_haptics.h"
#include "engine/ui/immediate_gui.h"
#include "game/flow/level_manager.h"
#include "tools/debug_manager.h"
#include "tools/developer_tools.h"

namespace app {

std::unique_ptr<WindowedGame> WindowedGame::Start(const WindowedGameSettings& settings,
                                                  engine::WindowFailure* failure, std::string* problem) {
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    std::unique_ptr<WindowedGame> game(new WindowedGame());
    game->window = engine::SdlWindow::Open(settings.window, problem, failure);
    if (!game->window)
        return nullptr;

    engine::RuntimeOptions options;
    options.assetsDirectory = settings.assetsDirectory;
    options.dataDirectory = settings.dataDirectory;
    options.seed = settings.seed;
    options.isWindowed = true;
    options.keepsSettingsInMemory = settings.keepsSettingsInMemory;
    game->runtime = std::make_unique<engine::Runtime>(options);
    engine::Runtime& runtime = *game->runtime;
    if (!runtime.Project().IsReadyForGame(settings.assetsDirectory / "project.json"))
        return nullptr;
    RegisterAllComponents(runtime.Components());
    // Input first: the UI event system routes this frame's presses in its own frame-begin call.
    game->platform = &runtime.AddSystem<engine::SdlPlatform>(runtime, game->window.get(), settings.platform);
    InstallSystems(runtime);
    // GetSystem's result is used unchecked, so this has to stay after InstallSystems.
    runtime.GetSystem<engine::PlatformServices>()->UseHaptics<engine::SdlHaptics>();
    runtime.GetSystem<engine::PlatformServices>()->UseAudio<engine::SdlAudio>();
    game->renderer = &runtime.AddSystem<engine::GlRenderer>(runtime, settings.renderer);
    if (!game->renderer->IsReady()) {
        engine::Log::Error("The windowed game cannot draw on this " + game->window->VideoDriver() +
                           " display: a shader program did not build");
        return nullptr;
    }
    // The starting size is handed over directly; later changes arrive through Resized.
    game->renderer->SetDrawableSize(game->window->DrawableSize());
    engine::GlRenderer* renderer = game->renderer;
    game->platform->Resized.Add([renderer](glm::ivec2 size) { renderer->SetDrawableSize(size); });
    // Components' OnGuiPass draws (the debug overlay) go over the game's UI.
    engine::GuiHost::Install(runtime).Use<engine::ImGuiImmediateGui>(runtime, *renderer);
    if (settings.hasDeveloperTools)
        tools::DeveloperTools::Enable(runtime);
    engine::Runtime* playing = &runtime;
    // The scene is asked for at each request, since none is loaded yet when this handler is added.
    game->platform->DebugMenuRequested.Add([playing] { tools::ToggleDebugMenu(playing->GetScene()); });
    // Before the scene loads: its start-up picks the level from the saved count.
    if (settings.startLevel)
        runtime.Settings().SetInt(game::LevelManager::PrefsLevelKey, *settings.startLevel);
    if (!runtime.LoadScene(settings.scene))
        return nullptr;
    return game;
}

// Defined here because the header only forward-declares engine::Runtime, and unique_ptr needs the
// whole type to delete it.
WindowedGame::~WindowedGame() = default;

void WindowedGame::Frame(float unscaledDelta) {
    runtime->Frame(unscaledDelta);
    // A caller that steps the runtime itself must swap the window too.
    window->Swap();
}

}  // namespace app
