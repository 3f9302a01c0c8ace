#pragma once
// The game's window and its OpenGL context: OpenGL 3.3 core, or OpenGL ES 3.0 where asked (phones, and
// tests that check the shaders build there too). Opening initialises SDL's video; closing shuts it down.
//
//   std::string problem;
//   auto window = SdlWindow::Open({.size = {540, 1170}}, &problem);
//   if (!window) ...   // `problem` says why (no display, no context of that version)

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/gl/gl_api.h"

struct SDL_Window;

namespace engine {

struct WindowSettings {
    glm::ivec2 size{540, 1170};  // phone portrait (window pixels)
    bool isFullscreen = false;
    bool isHidden = false;
    GlApi api = GlApi::Core33;
    bool hasVsync = true;
    std::string title = "Stone Sprint";
};

enum class WindowFailure : int32_t { None = 0, NoVideo = 1, NoWindow = 2, NoContext = 3 };

class SdlWindow {
public:
    // Null when the window cannot be opened; `problem` (if given) gets one line saying why and `failure`
    // which step failed. Nothing is logged here: the caller decides whether that is an error.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, std::string* problem = nullptr,
                                           WindowFailure* failure = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Handle() const { return window; }
    GlApi Api() const { return api; }
    // Window size in window coordinates (what mouse events report) and in pixels (what GL draws).
    glm::ivec2 WindowSize() const;
    glm::ivec2 DrawableSize() const;
    // Whether swaps wait for the display's refresh.
    bool HasVsync() const { return hasVsync; }
    void Swap();
    // The SDL video driver in use ("x11", "wayland", "offscreen", ...).
    std::string VideoDriver() const;

private:
    SdlWindow() = default;

    SDL_Window* window = nullptr;
    void* context = nullptr;
    GlApi api = GlApi::Core33;
    bool hasVsync = false;
};

}  // namespace engine
