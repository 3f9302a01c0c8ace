#pragma once
// A hidden window with a current GL context for the drawing tests: Mesa's software renderer, on the
// display when there is one and off screen otherwise. Tests skip (with the reason) where no context of
// the asked kind can be made.

#include <dlfcn.h>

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
    // Mesa's driver is unloaded with the last window; kept loaded instead, its lifelong allocations stay
    // recognisable to the leak checker's suppressions (mesa_leaks.supp) until the process ends.
    static void* const driver =
        dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    (void)driver;
    return SdlWindow::Open({.size = size, .isHidden = true, .api = api, .hasVsync = false}, &problem);
}

}  // namespace engine::testing
