#pragma once
// A hidden window with a current GL context for the drawing tests: Mesa's software renderer, on the
// display when there is one and off screen otherwise. Tests skip (with the reason) where no context of
// the asked kind can be made.

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/sdl/sdl_window.h"

namespace engine::testing {

inline std::unique_ptr<SdlWindow> OpenTestWindow(GlApi api, std::string& problem,
                                                 glm::ivec2 size = {96, 160}) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    return SdlWindow::Open({.size = size, .isHidden = true, .api = api, .hasVsync = false}, &problem);
}

}  // namespace engine::testing
