#include "engine/ui/joystick.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

void Joystick::OnPointerDown(const PointerEventData& eventData) {
    OnPointerDownEvent.Invoke();
    OnDrag(eventData);
}

void Joystick::OnDrag(const PointerEventData& eventData) {
    const RectTransform* area = Background();
    if (area == nullptr)
        return;
    const glm::vec2 radius = area->Rect().Size() * 0.5f;
    const glm::vec2 offset = area->ScreenToLocal(eventData.position);
    glm::vec2 deflection{radius.x > 0.0f ? offset.x / radius.x : 0.0f,
                         radius.y > 0.0f ? offset.y / radius.y : 0.0f};
    if (axisOptions == AxisOptions::Horizontal)
        deflection.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical)
        deflection.x = 0.0f;
    const float magnitude = glm::length(deflection);
    if (!(magnitude > deadZone) || !std::isfinite(magnitude)) {
        deflection = glm::vec2{0.0f};
    } else if (magnitude > 1.0f) {
        deflection /= magnitude;
    }
    input = deflection;
    if (RectTransform* knob = handle.Get())
        knob->anchoredPosition = input * radius * handleRange;
}

void Joystick::OnPointerUp(const PointerEventData* /*eventData*/) {
    input = glm::vec2{0.0f};
    if (RectTransform* knob = handle.Get())
        knob->anchoredPosition = glm::vec2{0.0f};
    OnPointerUpEvent.Invoke();
}

RectTransform* Joystick::Background() const {
    if (RectTransform* area = background.Get())
        return area;
    return GetGameObject().GetComponent<RectTransform>();
}

KeyThumbPress FindKeyThumbPress(Scene& scene, glm::vec2 screenSize) {
    KeyThumbPress press;
    press.centre = screenSize * 0.5f;
    Joystick* joystick = scene.FindFirst<Joystick>();
    if (joystick == nullptr || !joystick->IsActiveAndEnabled())
        return press;
    const RectTransform* area = joystick->background ? joystick->background.Get()
                                                     : joystick->GetGameObject().GetComponent<RectTransform>();
    if (area != nullptr) {
        const UiRect rect = area->ScreenRect();
        press.centre = rect.Center();
        press.reach = rect.Height() * 0.5f;
    }
    return press;
}

}  // namespace engine
