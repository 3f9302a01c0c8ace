#pragma once
// The page around the game, through emscripten's html5 interfaces: the WebGL 2 context on the canvas, the
// canvas's size at the device's pixel ratio (capped, so a phone keeps its frame rate), the page's touch,
// mouse, key and visibility events into a WebPlatform, and the phone's vibration. Only the browser build
// has this file.

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

namespace engine {

class WebPlatform;

namespace browser_page {

// The canvas the game draws on, by its selector in the page.
inline constexpr const char* kCanvas = "#canvas";
// At most this many drawing pixels per CSS pixel: a phone of ratio 3 draws at 2.
inline constexpr double kLargestPixelRatio = 2.0;

// Makes the canvas's WebGL 2 context current. False with `problem` set where the browser has none.
bool CreateWebGl2Context(std::string& problem);
// Sizes the canvas's drawing buffer to its laid-out size times the (capped) pixel ratio and tells the
// platform both sizes.
void FitCanvas(WebPlatform& platform);
// From now on, the page's events go to `platform` (which must outlive the page's listeners: the game's).
void ListenForEvents(WebPlatform& platform);
// navigator.vibrate where the browser has it.
void Vibrate(uint32_t milliseconds);
// Seconds on the page's steady clock.
double NowSeconds();

}  // namespace browser_page
}  // namespace engine
