#pragma once
// Pointer input of the running game in one line, for game code: "did the primary pointer go down in this
// frame". Reads the current runtime's UI event system; without one every answer is neutral (false, zero).

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/ui/input_state.h"

namespace engine {

class Input {
public:
    static bool PointerWentDown(int32_t pointerId = kPrimaryPointerId);
    static bool PointerWentUp(int32_t pointerId = kPrimaryPointerId);
    static bool IsPointerHeld(int32_t pointerId = kPrimaryPointerId);
    // Last reported position (pixels, origin bottom-left).
    static glm::vec2 PointerPosition(int32_t pointerId = kPrimaryPointerId);
    // Screen size (pixels); the default phone screen without a UI event system.
    static glm::vec2 ScreenSize();
    // The input state itself, or null without a UI event system.
    static const InputState* State();
};

}  // namespace engine
