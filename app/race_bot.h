#pragma once
// A player for headless races that presses the screen the way a person would, through the UI's pointer
// events: it taps TapToPlay, holds the joystick forward and lets go while the watcher looks, taps itself
// out of stone, and taps Next or Retry when asked to play on. The still player taps TapToPlay and then
// never touches the joystick: the plainest script, and a sure loss.

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {
class Runtime;
class UiEventSystem;
}  // namespace engine

namespace app {

enum class BotStyle : int32_t { Runner = 0, Still = 1 };

class RaceBot {
public:
    RaceBot(engine::Runtime& runtime, BotStyle style) : runtime(runtime), style(style) {}

    // After a frame: queues the pointer events that the next frame routes. `playsOn` taps Next or Retry
    // once a race is decided.
    void AfterFrame(bool playsOn);

private:
    // Centre (pixels) of an active, interactable button whose click calls `operation`.
    std::optional<glm::vec2> ButtonCentre(std::string_view operation) const;
    void Tap(glm::vec2 position);
    void Press(glm::vec2 position);
    void Release();

    engine::Runtime& runtime;
    BotStyle style;
    bool isHolding = false;
    glm::vec2 heldPosition{0.0f};
};

}  // namespace app
