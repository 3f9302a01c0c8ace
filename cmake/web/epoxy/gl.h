#pragma once
// The browser build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0, whose entry points emscripten links
// directly, so the engine's GL code needs only the ES 3 header and the one question it asks epoxy.

#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() {
    return false;
}
