/*
 * Forwards each pointer or screen query to the InputState held by the current runtime's UI event
 * system. State() looks that object up afresh for every call, so no pointer to it is kept here
 * between calls.
 */
#include "engine/ui/input.h"

#include "engine/core/runtime.h"
#include "engine/ui/ui_event_system.h"

namespace engine {

const InputState* Input::State() {
    if (!Runtime::HasCurrent())
        return nullptr;
    const UiEventSystem* system = Runtime::Current().GetSystem<UiEventSystem>();
    return system != nullptr ? &system->Input() : nullptr;
}

bool Input::PointerWentDown(int32_t pointerId) {
    const InputState* state = State();
    return state != nullptr && state->PointerWentDown(pointerId);
}

bool Input::PointerWentUp(int32_t pointerId) {
    const InputState* state = State();
    return state != nullptr && state->PointerWentUp(pointerId);
}

bool Input::IsPointerHeld(int32_t pointerId) {
    const InputState* state = State();
    return state != nullptr && state->IsPointerHeld(pointerId);
}

glm::vec2 Input::PointerPosition(int32_t pointerId) {
    const InputState* state = State();
    return state != nullptr ? state->PointerPosition(pointerId) : glm::vec2{0.0f};
}

glm::vec2 Input::ScreenSize() {
    const InputState* state = State();
    // Unlike the other queries this does not fall back to zero, so a caller dividing by the size
    // still gets 1080 by 1920.
    return state != nullptr ? state->ScreenSize() : kDefaultScreenSize;
}

}  // namespace engine
