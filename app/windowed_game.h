#pragma once
// The game in a window: the SDL window and its context, a runtime wired like the headless one with the
// window's input in front and the GL drawing pass behind, SDL's rumble as the haptics, and the scene
// loaded. Frame() runs one frame and shows it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/gl/gl_renderer.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/platform/sdl/sdl_window.h"

namespace engine {
class Runtime;
}

namespace app {

struct WindowedGameSettings {
    engine::WindowSettings window;
    engine::PlatformSettings platform;
    engine::GlRendererSettings renderer;
    // The saved level count to start from (--level N: N - 1); unset: what the data folder holds.
    std::optional<int32_t> startLevel;
    std::filesystem::path scene;
    std::filesystem::path assetsDirectory;
    std::filesystem::path dataDirectory;
    uint64_t seed = 1;
    bool hasDeveloperTools = false;
    // A replay: the settings stay in memory, so the data folder's saved progress is left as it was.
    bool keepsSettingsInMemory = false;
};

class WindowedGame {
public:
    // Null when the window cannot be opened (`failure` and `problem` say why, nothing is logged), or after
    // one error line when the drawing or the scene cannot be set up (`failure` stays None).
    static std::unique_ptr<WindowedGame> Start(const WindowedGameSettings& settings,
                                               engine::WindowFailure* failure, std::string* problem);
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    // One frame of `unscaledDelta` seconds, drawn and shown.
    void Frame(float unscaledDelta);
    bool IsQuitRequested() const { return platform->IsQuitRequested(); }

    engine::Runtime& GetRuntime() { return *runtime; }
    engine::GlRenderer& Renderer() { return *renderer; }
    engine::SdlPlatform& Platform() { return *platform; }
    engine::SdlWindow& Window() { return *window; }

private:
    WindowedGame() = default;

    // The window goes last: the runtime's systems free their GL objects while its context lives.
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::Runtime> runtime;
    engine::SdlPlatform* platform = nullptr;
    engine::GlRenderer* renderer = nullptr;
};

}  // namespace app
