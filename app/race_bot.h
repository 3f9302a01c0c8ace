#pragma once
// The players of headless races. A bot looks only at what the screen shows (labels by their wording and
// the joystick's circle) and acts only through the UI's pointer events, as a finger would: it taps
// TAP TO PLAY, presses and drags the joystick, taps itself out of stone, and taps NEXT or RETRY.
//   reckless  holds the joystick forward all race and, turned to stone, taps itself free as fast as a
//             quick finger does (about seven taps a second)
//   idle      taps TAP TO PLAY and then never touches the joystick

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "app/screen_view.h"

namespace engine {
class Runtime;
class UiEventSystem;
}  // namespace engine

namespace app {

enum class BotKind : int32_t { Reckless = 0, Idle = 1 };

// "reckless", "idle".
std::string_view BotName(BotKind kind);
std::optional<BotKind> BotFromName(std::string_view name);

class RaceBot {
public:
    RaceBot(engine::Runtime& runtime, BotKind kind);

    // After a frame: looks at the screen and queues the pointer events that the next frame routes.
    // `playsOn` taps NEXT or RETRY when one shows; otherwise the bot waits in front of it.
    void AfterFrame(bool playsOn);

private:
    // Taps a shown label once per showing; false when it is not shown.
    bool TapLabel(std::string_view wording, bool mayTap);
    void PlayWithTheJoystick();
    void Tap(glm::vec2 position);
    void Lift();

    enum class Finger : int32_t { Up = 0, Pressed = 1, Dragged = 2 };

    ScreenView screen;
    engine::UiEventSystem* ui;
    BotKind kind;
    Finger finger = Finger::Up;
    glm::vec2 fingerAt{0.0f};
    // Frames since the last tap out of stone.
    int32_t framesSinceTap = 0;
    // The label tapped last; not tapped again until it has gone from the screen.
    std::string tappedLabel;
};

}  // namespace app
