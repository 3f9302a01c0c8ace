#include "engine/platform/web/browser_page.h"

#include <algorithm>
#include <cmath>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/platform/web/web_platform.h"

namespace engine::browser_page {
namespace {

EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* touch, void* platform) {
    BrowserEventKind kind = BrowserEventKind::TouchMove;
    if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART)
        kind = BrowserEventKind::TouchStart;
    else if (eventType == EMSCRIPTEN_EVENT_TOUCHEND || eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL)
        kind = BrowserEventKind::TouchEnd;
    for (int index = 0; index < touch->numTouches; ++index) {
        const EmscriptenTouchPoint& point = touch->touches[index];
        if (!point.isChanged)
            continue;
        BrowserEvent event;
        event.kind = kind;
        event.id = point.identifier;
        event.x = static_cast<float>(point.targetX);
        event.y = static_cast<float>(point.targetY);
        static_cast<WebPlatform*>(platform)->Queue(std::move(event));
    }
    // The page itself cancels the browser's own handling (scrolling, zoom, the long-press menu, mouse events
    // made up from the touch) where the event can be cancelled; asking here too would log a warning for
    // each touch the browser had already started scrolling with.
    return EM_FALSE;
}

EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* mouse, void* platform) {
    BrowserEvent event;
    event.kind = eventType == EMSCRIPTEN_EVENT_MOUSEDOWN ? BrowserEventKind::MouseDown
                 : eventType == EMSCRIPTEN_EVENT_MOUSEUP ? BrowserEventKind::MouseUp
                                                         : BrowserEventKind::MouseMove;
    event.id = mouse->button;
    event.x = static_cast<float>(mouse->targetX);
    event.y = static_cast<float>(mouse->targetY);
    static_cast<WebPlatform*>(platform)->Queue(std::move(event));
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* wheel, void* platform) {
    BrowserEvent event;
    event.kind = BrowserEventKind::Wheel;
    event.wheel = wheel->deltaY < 0.0 ? 1.0f : (wheel->deltaY > 0.0 ? -1.0f : 0.0f);
    static_cast<WebPlatform*>(platform)->Queue(std::move(event));
    return EM_TRUE;
}

EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* key, void* platform) {
    BrowserEvent event;
    event.kind = eventType == EMSCRIPTEN_EVENT_KEYDOWN ? BrowserEventKind::KeyDown : BrowserEventKind::KeyUp;
    event.code = key->code;
    event.isRepeat = key->repeat != 0;
    const bool isGameKey = event.code == "Space" || event.code == "ArrowUp" || event.code == "F1";
    static_cast<WebPlatform*>(platform)->Queue(std::move(event));
    // The game's keys must not scroll the page or open the browser's help; every other key is the browser's.
    return isGameKey ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* visibility, void* platform) {
    BrowserEvent event;
    event.kind = visibility->hidden ? BrowserEventKind::Hidden : BrowserEventKind::Shown;
    static_cast<WebPlatform*>(platform)->Queue(std::move(event));
    return EM_FALSE;
}

}  // namespace

bool CreateWebGl2Context(std::string& problem) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    // Screenshots of the canvas (the browser test) read what was last drawn.
    attributes.preserveDrawingBuffer = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        problem = "This browser has no WebGL 2, which Stone Sprint draws with.";
        return false;
    }
    emscripten_webgl_make_context_current(context);
    return true;
}

void FitCanvas(WebPlatform& platform) {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    cssWidth = std::max(cssWidth, 1.0);
    cssHeight = std::max(cssHeight, 1.0);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kLargestPixelRatio);
    const glm::ivec2 pixels(static_cast<int>(std::lround(cssWidth * ratio)),
                            static_cast<int>(std::lround(cssHeight * ratio)));
    int width = 0;
    int height = 0;
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    if (width != pixels.x || height != pixels.y)
        emscripten_set_canvas_element_size(kCanvas, pixels.x, pixels.y);
    platform.SetCanvasSize(glm::vec2(static_cast<float>(cssWidth), static_cast<float>(cssHeight)), pixels);
}

void ListenForEvents(WebPlatform& platform) {
    void* data = &platform;
    emscripten_set_touchstart_callback(kCanvas, data, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, data, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, data, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, data, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, data, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, data, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, data, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(kCanvas, data, EM_TRUE, OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(data, EM_TRUE, OnVisibility);
}

// Until the player has touched the page the browser refuses to vibrate and logs an error for every try (a
// replayed race shakes without a hand on the page): ask only once a touch has let it.
EM_JS(void, VibrateOnPage, (int milliseconds), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function")
        return;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive)
        return;
    navigator.vibrate(milliseconds);
});

void Vibrate(uint32_t milliseconds) {
    VibrateOnPage(static_cast<int>(milliseconds));
}

double NowSeconds() {
    return emscripten_get_now() / 1000.0;
}

}  // namespace engine::browser_page
