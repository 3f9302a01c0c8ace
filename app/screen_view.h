#pragma once
// What a player sees, for the headless bots: the labels on screen by their wording, the joystick's
// circle, and the watcher at the end of the track as drawn (which way its body faces, whether its warning
// sign is up). Nothing else of the game is looked at, so a bot plays on what a person could see.

#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/ui/ui_rect.h"

namespace engine {
class Runtime;
}

namespace app {

class ScreenView {
public:
    explicit ScreenView(engine::Runtime& runtime) : runtime(runtime) {}

    // Where a label that reads exactly `wording` is shown (screen pixels), if one is.
    std::optional<engine::UiRect> FindLabel(std::string_view wording) const;
    // Where the joystick is shown (screen pixels), if it is.
    std::optional<engine::UiRect> FindJoystick() const;
    glm::vec2 ScreenSize() const;

    // The watcher of the level on the track, as drawn: how far its body has turned from showing its back
    // to the racers (degrees, 0 to 180), and whether its warning sign is up. Unset without a level on the
    // track.
    struct WatcherView {
        float turnedDegrees = 0.0f;
        bool isWarningShown = false;
    };
    std::optional<WatcherView> FindWatcher() const;

private:
    engine::Runtime& runtime;
};

}  // namespace app
