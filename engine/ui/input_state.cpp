/*
 * Turns queued pointer events into state that holds for one frame. The Queue methods only append;
 * BeginFrame applies the events in order, and the queries read the result until its next call. An
 * unknown pointer reads as not held, with position zero.
 */
#include "engine/ui/input_state.h"

#include <algorithm>

namespace engine {

void InputState::QueuePointerDown(glm::vec2 position, int32_t pointerId) {
    queue.push_back({PointerAction::Down, pointerId, position});
}

void InputState::QueuePointerMove(glm::vec2 position, int32_t pointerId) {
    queue.push_back({PointerAction::Move, pointerId, position});
}

void InputState::QueuePointerUp(glm::vec2 position, int32_t pointerId) {
    queue.push_back({PointerAction::Up, pointerId, position});
}

// Down and Up of one pointer in the same frame set both flags and leave it not held, so a quick
// tap is not lost. The returned list is refilled by the next call.
const std::vector<PointerInput>& InputState::BeginFrame() {
    if (frameInputHook)
        frameInputHook(queue);
    // A released finger keeps its entry for the rest of that frame, so PointerWentUp can still see
    // it; the next call removes it.
    for (PointerState& pointer : pointers) {
        pointer.didGoDown = false;
        pointer.didGoUp = false;
    }
    // Released fingers from earlier frames are of no further interest (touch ids may never repeat); the
    // primary pointer stays, so its last position can still be read.
    std::erase_if(pointers,
                  [](const PointerState& p) { return !p.isHeld && p.pointerId != kPrimaryPointerId; });

    accepted.clear();
    for (const PointerInput& event : queue) {
        PointerState& pointer = FindOrAdd(event.pointerId);
        switch (event.action) {
            case PointerAction::Down:
                // `continue` goes on to the next event, so a repeated Down neither moves the
                // pointer nor reaches the accepted list.
                if (pointer.isHeld)
                    continue;
                pointer.isHeld = true;
                pointer.didGoDown = true;
                break;
            case PointerAction::Up:
                // An Up without a Down before it is dropped in the same way.
                if (!pointer.isHeld)
                    continue;
                pointer.isHeld = false;
                pointer.didGoUp = true;
                break;
            // Moves count without a press too, so a hovering pointer's position stays current.
            case PointerAction::Move:
                break;
        }
        pointer.position = event.position;
        accepted.push_back(event);
    }
    queue.clear();
    return accepted;
}

// Held pointers are forgotten without going up, and an Up that arrives later for one of them is
// ignored.
void InputState::Reset() {
    queue.clear();
    pointers.clear();
}

bool InputState::PointerWentDown(int32_t pointerId) const {
    const PointerState* pointer = Find(pointerId);
    return pointer != nullptr && pointer->didGoDown;
}

bool InputState::PointerWentUp(int32_t pointerId) const {
    const PointerState* pointer = Find(pointerId);
    return pointer != nullptr && pointer->didGoUp;
}

bool InputState::IsPointerHeld(int32_t pointerId) const {
    const PointerState* pointer = Find(pointerId);
    return pointer != nullptr && pointer->isHeld;
}

glm::vec2 InputState::PointerPosition(int32_t pointerId) const {
    const PointerState* pointer = Find(pointerId);
    return pointer != nullptr ? pointer->position : glm::vec2{0.0f};
}

bool InputState::AnyPointerWentDown() const {
    return std::any_of(pointers.begin(), pointers.end(), [](const PointerState& p) { return p.didGoDown; });
}

int32_t InputState::HeldPointerCount() const {
    return static_cast<int32_t>(
        std::count_if(pointers.begin(), pointers.end(), [](const PointerState& p) { return p.isHeld; }));
}

InputState::PointerState* InputState::Find(int32_t pointerId) {
    for (PointerState& pointer : pointers) {
        if (pointer.pointerId == pointerId)
            return &pointer;
    }
    return nullptr;
}

const InputState::PointerState* InputState::Find(int32_t pointerId) const {
    for (const PointerState& pointer : pointers) {
        if (pointer.pointerId == pointerId)
            return &pointer;
    }
    return nullptr;
}

// The reference lasts only until `pointers` next changes size, which is why BeginFrame looks the
// pointer up again for each event.
InputState::PointerState& InputState::FindOrAdd(int32_t pointerId) {
    if (PointerState* found = Find(pointerId))
        return *found;
    pointers.push_back({pointerId, glm::vec2{0.0f}, false, false, false});
    return pointers.back();
}

}  // namespace engine
