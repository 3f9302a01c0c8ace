#pragma once
// A full-screen (or any) UI image that turns the pointer's presses, releases, exits and drags on it into
// events: a bare signal, a position in reference units, and the full pointer record. Reference units make
// the screen 1536 units wide whatever its pixels, on both axes, so vertical distances keep the aspect.
//
// Call-order rules, per notification: drag raises OnDragDelta, OnDragPosition, OnDragFullInfo; press
// OnPointDownPosition, OnPointerDownEvent, OnPointerDownFullInfo; release and exit the same pattern. A
// listener that destroys the panel ends the rest of that notification. Nothing is filtered: drag
// thresholds are the UI event system's.

#include <glm/glm.hpp>

#include "core_extensions/input/input_events.h"
#include "core_extensions/singleton/mono_singleton.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handlers.h"

namespace CoreExtensions {

class InputPanel : public MonoSingleton<InputPanel>,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerExitHandler,
                   public engine::IDragHandler {
    ENGINE_COMPONENT("InputPanel")
public:
    // Width of the screen in reference units.
    static constexpr float kReferenceWidth = 1536.0f;

    InputPanel();

    PointerEventDataEvent OnDragFullInfo;
    PointerEventDataEvent OnPointerDownFullInfo;
    PointerEventDataEvent OnPointerUpFullInfo;
    PointerEventDataEvent OnPointerExitFullInfo;
    // Movement since the previous drag notification (reference units).
    PositionEvent OnDragDelta;
    // Positions of the pointer (reference units, origin bottom-left).
    PositionEvent OnDragPosition;
    PositionEvent OnPointDownPosition;
    PositionEvent OnPointerUpPosition;
    PositionEvent OnPointerExitPosition;
    EmptyEvent OnPointerDownEvent;
    EmptyEvent OnPointerUpEvent;
    EmptyEvent OnPointerExitEvent;

    void Reflect(engine::FieldVisitor& visitor) override;

    // The image on the panel's object: it is what catches the pointer.
    engine::Image* InputImage() const { return inputImage.Get(); }
    // Switches the image on / off, so the pointer reaches the panel again / no longer; listeners stay.
    void Enable();
    void Disable();

    // `pixels` in reference units on the current screen.
    static glm::vec2 ToReferenceUnits(glm::vec2 pixels);

    // Takes the image on its object, adding one when there is none (the panel needs something to hit).
    void OnCreate() override;
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    void OnPointerExit(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;

private:
    // The position event, then the bare one (if any), then the full record, stopping once the panel is gone.
    void Raise(const PositionEvent& position, glm::vec2 pixels, const EmptyEvent* bare,
               const PointerEventDataEvent& full, const engine::PointerEventData& eventData);

    engine::Handle<engine::Image> inputImage;
};

}  // namespace CoreExtensions
