#pragma once
// Pointer input for headless tests and bots: each call queues one pointer event and runs one frame of the
// harness, so the event is routed in that frame's input phase, as a real touch would be.
//
//   UiTestInput pointer(harness);          // adds the UI event system when the runtime has none
//   pointer.Down(joystickCentre);          // one frame
//   pointer.DragTo(joystickCentre + glm::vec2{80, 0}, 4);
//   pointer.Up(joystickCentre);

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/testing/harness.h"
#include "engine/ui/input_state.h"
#include "engine/ui/ui_event_system.h"

namespace engine {

class UiTestInput {
public:
    // Adds the UI event system to the harness's runtime if it has none (call before the first frame).
    explicit UiTestInput(Harness& harness);

    UiEventSystem& System() { return *system; }
    void SetScreenSize(glm::vec2 pixels) { system->SetScreenSize(pixels); }

    void Down(glm::vec2 position, int32_t pointerId = kPrimaryPointerId);
    void Move(glm::vec2 position, int32_t pointerId = kPrimaryPointerId);
    void Up(glm::vec2 position, int32_t pointerId = kPrimaryPointerId);
    // Down and up within one frame.
    void Tap(glm::vec2 position, int32_t pointerId = kPrimaryPointerId);
    // Moves from the pointer's last position to `position` in `steps` frames, evenly.
    void DragTo(glm::vec2 position, int32_t steps = 1, int32_t pointerId = kPrimaryPointerId);

private:
    Harness& harness;
    UiEventSystem* system = nullptr;
};

}  // namespace engine
