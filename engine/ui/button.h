#pragma once
// A control that raises its scene-bound onClick when pressed and released over it, the scene-file way
// to let a tap call an operation ("TapToPlay" calling GameManager.OnLevelStart, for one).

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_event.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
    ENGINE_COMPONENT("Button")
public:
    // Off, the button ignores the pointer (it still catches it, so nothing below gets the tap).
    bool isInteractable = true;
    // The calls a click makes; code may add listeners too.
    SceneEvent onClick;

    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("isInteractable", isInteractable);
        visitor.Field("onClick", onClick);
    }

    // Held down by a pointer that went down on it.
    bool IsPressed() const { return isPressed; }
    // What a click does: raises onClick when the button is interactable, active and enabled.
    void Click();

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;
    void OnDeactivated() override { isPressed = false; }

private:
    bool isPressed = false;
};

}  // namespace engine
