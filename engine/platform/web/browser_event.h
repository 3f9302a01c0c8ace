#pragma once
// One event the page hands to the game, in the page's own terms: positions in CSS pixels from the canvas's
// top-left corner, fingers by the browser's touch identifier, keys by their `code` ("Space", "ArrowUp").
// The browser glue queues them as they arrive; the web platform reads them at the start of a frame.

#include <cstdint>
#include <string>

namespace engine {

enum class BrowserEventKind : int32_t {
    TouchStart = 0,
    TouchMove = 1,
    TouchEnd = 2,
    MouseDown = 3,
    MouseMove = 4,
    MouseUp = 5,
    KeyDown = 6,
    KeyUp = 7,
    Hidden = 8,
    Shown = 9,
    Wheel = 10,
};

struct BrowserEvent {
    BrowserEventKind kind = BrowserEventKind::MouseMove;
    float x = 0.0f;
    float y = 0.0f;
    // Touch: the browser's identifier of the finger. Mouse: the button (0 left, 1 middle, 2 right).
    int64_t id = 0;
    // Keys: the event's `code`; whether the key is held down and repeating.
    std::string code;
    bool isRepeat = false;
    // Wheel: lines scrolled, positive away from the user.
    float wheel = 0.0f;
};

}  // namespace engine
