#pragma once
// The fixed on-screen joystick: its background stays put, a finger on it deflects the handle, and
// Horizontal and Vertical read the deflection in [-1, 1]. The player's racer listens to its two
// notifications to know when a finger is down.
//
// Call-order rules: OnPointerDownEvent is raised before the press is processed (its listeners still read
// the previous deflection, zero after a release); OnPointerUpEvent after the deflection has been reset to
// zero and the handle recentred.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/simple_event.h"

namespace engine {

class Joystick : public Component, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
    ENGINE_COMPONENT("Joystick")
public:
    enum class AxisOptions : int32_t { Both = 0, Horizontal = 1, Vertical = 2 };

    // How far the handle travels, as a fraction of the background's half size.
    float handleRange = 1.0f;
    // Deflections shorter than this (as a fraction of full deflection) read as zero.
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    // The area the deflection is measured in, around its pivot; unset: the joystick's own rectangle.
    Handle<RectTransform> background;
    // Moved with the deflection (its anchored position, around the background's centre); optional.
    Handle<RectTransform> handle;

    SimpleEvent OnPointerDownEvent;
    SimpleEvent OnPointerUpEvent;

    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("handleRange", handleRange);
        visitor.Field("deadZone", deadZone);
        visitor.Field("axisOptions", axisOptions);
        visitor.Field("background", background);
        visitor.Field("handle", handle);
    }

    // Current deflection, each in [-1, 1], zero when released; the pair never leaves the unit circle.
    float Horizontal() const { return input.x; }
    float Vertical() const { return input.y; }
    glm::vec2 Direction() const { return input; }

    // Raises OnPointerDownEvent, then takes the press as the first drag.
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override { OnPointerUp(&eventData); }
    // The release, also callable with no touch data (null): resets the deflection, recentres the handle,
    // then raises OnPointerUpEvent, exactly as a real release does.
    void OnPointerUp(const PointerEventData* eventData);

private:
    RectTransform* Background() const;

    glm::vec2 input{0.0f};
};

class Scene;

// Where a key held for a thumb presses: the centre of the scene's active joystick, pushed forward to its rim
// (`reach`, 0 without one), or the screen's centre when there is no joystick. Both windows' keyboards use it.
struct KeyThumbPress {
    glm::vec2 centre{0.0f};
    float reach = 0.0f;
};
KeyThumbPress FindKeyThumbPress(Scene& scene, glm::vec2 screenSize);

}  // namespace engine
