#pragma once
// What a player sees of the UI, for the headless bots: the labels on screen by their wording, and the
// joystick's circle. Nothing else of the game is looked at, so a bot plays on what a person could see.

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

private:
    engine::Runtime& runtime;
};

}  // namespace app
