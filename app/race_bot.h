#pragma once
// The players of headless races. A bot looks only at what the screen shows (labels by their wording and
// the joystick's circle) and acts only through the UI's pointer events, as a finger would: it taps
// TAP TO PLAY, presses and drags the joystick, taps itself out of stone, and taps NEXT or RETRY.
//   reckless  holds the joystick forward all race and, turned to stone, taps itself free as fast as a
//             quick finger does (about seven taps a second)
//   idle      taps TAP TO PLAY and then never touches the joystick
//   careful   runs only while the watcher shows its back and its warning sign is down, and lets go the
//             moment either changes; it sees each change a human reaction time late, and taps itself
//             out of stone at a human pace (about four taps a second)

#include <cstdint>
#include <deque>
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

enum class BotKind : int32_t { Reckless = 0, Idle = 1, Careful = 2 };

// "reckless", "idle", "careful".
std::string_view BotName(BotKind kind);
std::optional<BotKind> BotFromName(std::string_view name);

class RaceBot {
public:
    // `reactionSeconds`: how late the careful bot sees what the watcher does (game seconds).
    RaceBot(engine::Runtime& runtime, BotKind kind, double reactionSeconds = 0.25);

    // After a frame: looks at the screen and queues the pointer events that the next frame routes.
    // `playsOn` taps NEXT or RETRY when one shows; otherwise the bot waits in front of it.
    void AfterFrame(bool playsOn);

private:
    // Taps a shown label once per showing; false when it is not shown.
    bool TapLabel(std::string_view wording, bool mayTap);
    // Holds the joystick forward; turned to stone, taps free every `framesBetweenTaps` frames.
    void PlayWithTheJoystick(int32_t framesBetweenTaps);
    void PlayCarefully();
    // Whether running looked safe `reactionSeconds` ago.
    bool SeesItSafe();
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
    double reactionSeconds;
    // What the careful bot saw of the watcher, oldest first: game time and whether running looked safe.
    std::deque<std::pair<double, bool>> sightings;
};

}  // namespace app
