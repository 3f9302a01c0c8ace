/*
 * Drives the runtime's UiEventSystem with scripted pointer gestures, stepping the harness between
 * them; a drag is built from repeated moves.
 */
#include "engine/testing/ui_test_input.h"

#include <algorithm>

namespace engine {

UiTestInput::UiTestInput(Harness& harness) : harness(harness) {
    Runtime& runtime = harness.GetRuntime();
    // A system already present is reused, so pointers sharing a harness feed the same one.
    system = runtime.GetSystem<UiEventSystem>();
    if (system == nullptr)
        system = &runtime.AddSystem<UiEventSystem>(runtime);
}

void UiTestInput::Down(glm::vec2 position, int32_t pointerId) {
    system->PointerDown(position, pointerId);
    harness.Advance();
}

void UiTestInput::Move(glm::vec2 position, int32_t pointerId) {
    system->PointerMove(position, pointerId);
    harness.Advance();
}

void UiTestInput::Up(glm::vec2 position, int32_t pointerId) {
    system->PointerUp(position, pointerId);
    harness.Advance();
}

void UiTestInput::Tap(glm::vec2 position, int32_t pointerId) {
    system->PointerDown(position, pointerId);
    system->PointerUp(position, pointerId);
    harness.Advance();
}

void UiTestInput::DragTo(glm::vec2 position, int32_t steps, int32_t pointerId) {
    // Read once before the first move, so each step is measured from the same point.
    const glm::vec2 start = system->Input().PointerPosition(pointerId);
    // Zero or negative steps become one, which also keeps the division below valid.
    const int32_t count = std::max(steps, 1);
    for (int32_t i = 1; i <= count; ++i) {
        // From x 0 to 80 in 4 steps gives 20, 40, 60, 80.
        Move(start + (position - start) * (static_cast<float>(i) / static_cast<float>(count)), pointerId);
    }
}

}  // namespace engine
