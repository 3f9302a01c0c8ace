#pragma once
// The record handed to every pointer notification: where the pointer is, how far it moved, where it went
// down, and which objects the event system has picked for it. It lives in the core, beside the scene
// events that carry it, while the UI event system above fills it in.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace engine {

class GameObject;

// The mouse, or the first finger on a touch screen.
inline constexpr int32_t kPrimaryPointerId = 0;

struct PointerEventData {
    int32_t pointerId = kPrimaryPointerId;
    // Screen position of this notification (pixels, origin bottom-left, y up).
    glm::vec2 position{0.0f};
    // Movement this notification reports (pixels): for a drag, since the previous drag notification of the
    // press (the press position for the first); for every other notification, since the pointer's previous
    // event. Zero for a press.
    glm::vec2 delta{0.0f};
    // Where the pointer went down (pixels).
    glm::vec2 pressPosition{0.0f};
    // The topmost pointer target under the pointer at this notification (may be unset).
    Handle<GameObject> hitObject;
    // The object that took the press (its press handler, or else its click handler).
    Handle<GameObject> pointerPress;
    // The object that takes the drag notifications of this press.
    Handle<GameObject> pointerDrag;
    bool isDragging = false;
    // Still a click if released over the pressed object.
    bool isEligibleForClick = false;
    // Whether dragging waits for the event system's drag threshold; the drag target may clear it when the
    // press is made (a slider follows the finger at once).
    bool hasDragThreshold = true;
};

}  // namespace engine
