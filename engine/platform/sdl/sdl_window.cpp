/*
 * Opens a window with an OpenGL context current on it, then swaps, measures and closes it. Open
 * goes in a fixed order: SDL's video, the context attributes, the window, the context, and last
 * the swap interval, which acts on the current context. When video, window or context fails, Fail
 * records why and the caller gets null.
 */
#include "engine/platform/sdl/sdl_window.h"

#include <SDL.h>

namespace engine {
namespace {

// Either pointer may be null on its own. Open calls this before it returns, so SDL's error text is
// read before the destructor makes SDL calls that could replace it.
void Fail(std::string* problem, WindowFailure* failure, WindowFailure step, const std::string& text) {
    if (problem != nullptr)
        *problem = text + ": " + SDL_GetError();
    if (failure != nullptr)
        *failure = step;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, std::string* problem,
                                           WindowFailure* failure) {
    if (failure != nullptr)
        *failure = WindowFailure::None;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Fail(problem, failure, WindowFailure::NoVideo, "SDL video cannot start");
        return nullptr;
    }
    // Made only once SDL's video has started, because its destructor quits that subsystem: from
    // here each early return destroys the object and undoes the steps already done.
    std::unique_ptr<SdlWindow> opened(new SdlWindow());
    opened->api = settings.api;
    const bool isEs = settings.api == GlApi::Gles30;
    // SDL reads these attributes while creating the window and the context, so they are set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        isEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, isEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The frame is drawn off screen with its own depth buffer; the window only shows the result.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.isFullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (settings.isHidden)
        flags |= SDL_WINDOW_HIDDEN;
    opened->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      settings.size.x, settings.size.y, flags);
    if (opened->window == nullptr) {
        Fail(problem, failure, WindowFailure::NoWindow, "The window cannot be opened");
        return nullptr;
    }
    opened->context = SDL_GL_CreateContext(opened->window);
    if (opened->context == nullptr) {
        Fail(problem, failure, WindowFailure::NoContext,
             std::string("No ") + (isEs ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context");
        return nullptr;
    }
    SDL_GL_MakeCurrent(opened->window, opened->context);
    // Adaptive vsync first (a late frame tears instead of waiting a whole refresh), then plain vsync.
    opened->hasVsync =
        settings.hasVsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!settings.hasVsync)
        SDL_GL_SetSwapInterval(0);
    return opened;
}

SdlWindow::~SdlWindow() {
    // The context goes before the window it was made for; after a failed Open either can be null.
    if (context != nullptr)
        SDL_GL_DeleteContext(context);
    if (window != nullptr)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 SdlWindow::WindowSize() const {
    glm::ivec2 size{0};
    SDL_GetWindowSize(window, &size.x, &size.y);
    return size;
}

glm::ivec2 SdlWindow::DrawableSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    return size;
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window);
}

std::string SdlWindow::VideoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL gives null while no video driver is running, and a std::string cannot be built from
    // null.
    return driver != nullptr ? driver : "";
}

}  // namespace engine
