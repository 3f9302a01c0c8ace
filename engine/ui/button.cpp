/*
 * Turns pointer events into a pressed flag and an onClick call; the flag has no say in whether a
 * click counts.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::Click() {
    if (!isInteractable || !IsActiveAndEnabled())
        return;
    onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData& /*eventData*/) {
    isPressed = isInteractable;
}

void Button::OnPointerUp(const PointerEventData& /*eventData*/) {
    isPressed = false;
}

void Button::OnPointerClick(const PointerEventData& /*eventData*/) {
    Click();
}

}  // namespace engine
