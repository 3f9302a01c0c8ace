#pragma once
// A bot's finger on the screen: taps, holds the joystick forward, taps itself out of stone, and lets go.
// It acts only through the UI's pointer events, as a finger would, and sees only what ScreenView shows.

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "app/screen_view.h"

namespace engine {
class Runtime;
class UiEventSystem;
}  // namespace engine

namespace app {

// A quick finger taps about seven times a second: one tap every eight frames at 60 frames a second.
inline constexpr int32_t kQuickFramesBetweenTaps = 8;
// An ordinary finger: about four taps a second.
inline constexpr int32_t kHumanFramesBetweenTaps = 15;
// A body turned less than this still shows its back (degrees); the eye cannot tell a smaller turn.
inline constexpr float kBackTurnedDegrees = 3.0f;
// The call to tap that the stone pose shows.
inline constexpr std::string_view kBreakFree = "Tap to break free!";

class BotHand {
public:
    explicit BotHand(engine::Runtime& runtime);

    const ScreenView& Screen() const { return screen; }
    bool CanTouch() const { return ui != nullptr; }

    // Holds the joystick forward; turned to stone, taps free every `framesBetweenTaps` frames.
    void PlayWithTheJoystick(int32_t framesBetweenTaps);
    void Tap(glm::vec2 position);
    // Takes the finger off the screen, if it is on it.
    void Lift();

private:
    enum class Finger : int32_t { Up = 0, Pressed = 1, Dragged = 2 };

    ScreenView screen;
    engine::UiEventSystem* ui;
    Finger finger = Finger::Up;
    glm::vec2 fingerAt{0.0f};
    // Frames since the last tap out of stone.
    int32_t framesSinceTap = 0;
};

}  // namespace app
