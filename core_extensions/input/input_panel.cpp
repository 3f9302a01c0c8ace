/*
 * The four pointer handlers convert what the UI system reports and pass it to the events listeners
 * are bound to. Press, release and exit each make one call to Raise, which fixes the order
 * position, bare signal, full record; drag raises its movement first and then joins the same path.
 * A listener may destroy the panel, so IsAlive is asked again before each further event. OnCreate
 * must have stored the image before Enable and Disable have something to switch.
 */
#include "core_extensions/input/input_panel.h"

#include "core_extensions/annotations/custom_header_attribute.h"
#include "engine/core/game_object.h"
#include "engine/ui/input.h"

namespace CoreExtensions {

InputPanel::InputPanel() {
    RegisterOperation("Enable", [this] { Enable(); });
    RegisterOperation("Disable", [this] { Disable(); });
}

void InputPanel::Reflect(engine::FieldVisitor& visitor) {
    // Only the first field of each group carries a header, so the order of these calls decides the
    // grouping.
    visitor.Field("OnDragFullInfo", OnDragFullInfo, CustomHeaderAttribute("Full Info Events", true));
    visitor.Field("OnPointerDownFullInfo", OnPointerDownFullInfo);
    visitor.Field("OnPointerUpFullInfo", OnPointerUpFullInfo);
    visitor.Field("OnPointerExitFullInfo", OnPointerExitFullInfo);
    visitor.Field("OnDragDelta", OnDragDelta, CustomHeaderAttribute("Delta Event", true));
    visitor.Field("OnDragPosition", OnDragPosition, CustomHeaderAttribute("Position Events", true));
    visitor.Field("OnPointDownPosition", OnPointDownPosition);
    visitor.Field("OnPointerUpPosition", OnPointerUpPosition);
    visitor.Field("OnPointerExitPosition", OnPointerExitPosition);
    visitor.Field("OnPointerDownEvent", OnPointerDownEvent, CustomHeaderAttribute("Pointer Events", true));
    visitor.Field("OnPointerUpEvent", OnPointerUpEvent);
    visitor.Field("OnPointerExitEvent", OnPointerExitEvent);
}

glm::vec2 InputPanel::ToReferenceUnits(glm::vec2 pixels) {
    // Read for every notification: the window may have been resized since the last one.
    const float factor = kReferenceWidth / static_cast<float>(engine::Input::ScreenSize().x);
    // On a screen 3072 pixels wide the factor is 0.5, so the pixel (1000, 600) becomes (500, 300).
    return {pixels.x * factor, pixels.y * factor};
}

void InputPanel::OnCreate() {
    // An image already on the object is reused, so its existing setup is kept.
    engine::Image* image = GetGameObject().GetComponent<engine::Image>();
    if (image == nullptr)
        image = GetGameObject().AddComponent<engine::Image>();
    inputImage.Reset(image);
}

void InputPanel::Enable() {
    if (engine::Image* image = inputImage.Get())
        image->SetEnabled(true);
}

void InputPanel::Disable() {
    if (engine::Image* image = inputImage.Get())
        image->SetEnabled(false);
}

void InputPanel::Raise(const PositionEvent& position, glm::vec2 pixels, const EmptyEvent* bare,
                       const PointerEventDataEvent& full, const engine::PointerEventData& eventData) {
    // The three event arguments refer to members of the panel itself, which is why none is touched
    // after a listener has ended its life.
    position.Invoke(ToReferenceUnits(pixels));
    if (!IsAlive())
        return;
    if (bare != nullptr) {
        bare->Invoke();
        if (!IsAlive())
            return;
    }
    full.Invoke(eventData);
}

void InputPanel::OnDrag(const engine::PointerEventData& eventData) {
    // The conversion only scales and adds no offset, so it suits a movement as well as a position.
    OnDragDelta.Invoke(ToReferenceUnits(eventData.delta));
    if (!IsAlive())
        return;
    // Drag has no bare signal, hence the null.
    Raise(OnDragPosition, eventData.position, nullptr, OnDragFullInfo, eventData);
}

void InputPanel::OnPointerDown(const engine::PointerEventData& eventData) {
    Raise(OnPointDownPosition, eventData.position, &OnPointerDownEvent, OnPointerDownFullInfo, eventData);
}

void InputPanel::OnPointerUp(const engine::PointerEventData& eventData) {
    Raise(OnPointerUpPosition, eventData.position, &OnPointerUpEvent, OnPointerUpFullInfo, eventData);
}

void InputPanel::OnPointerExit(const engine::PointerEventData& eventData) {
    Raise(OnPointerExitPosition, eventData.position, &OnPointerExitEvent, OnPointerExitFullInfo, eventData);
}

}  // namespace CoreExtensions
