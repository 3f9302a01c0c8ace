#pragma once
// The on-screen joystick: a finger on it deflects the handle, and Horizontal and Vertical read the
// deflection in [-1, 1]. The player's racer listens to its two notifications to know when a finger is down.
// Fixed, its background stays put and takes the press. Floating, the joystick's own rectangle is the zone
// that takes presses: a press anywhere in it brings the background under the finger, and the release sends
// it back to where it idles, faint.
//
// One finger owns the joystick from its press to its release: a second finger's press, drags and release
// do nothing to it.
//
// Call-order rules: OnPointerDownEvent is raised before the press is processed (its listeners still read
// the previous deflection, zero after a release); OnPointerUpEvent after the deflection has been reset to
// zero and the handle recentred.

#include <cstdint>
#include <optional>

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
    // A press anywhere on the joystick's rectangle places the background under the finger.
    bool isFloating = false;
    // The background's and the handle's opacity while no finger holds the joystick, as a share of their
    // colours' own alpha (their look while held).
    float idleOpacity = 1.0f;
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
        visitor.Field("isFloating", isFloating);
        visitor.Field("idleOpacity", idleOpacity);
        visitor.Field("background", background);
        visitor.Field("handle", handle);
    }

    // Current deflection, each in [-1, 1], zero when released; the pair never leaves the unit circle.
    float Horizontal() const { return input.x; }
    float Vertical() const { return input.y; }
    glm::vec2 Direction() const { return input; }

    // The finger holding the joystick, if one does.
    std::optional<int32_t> HoldingPointer() const { return holder; }
    // Where the background is drawn (pixels): under the finger while held, at its idle place otherwise.
    UiRect BackgroundScreenRect() const;
    // Every place the background can be drawn (pixels): the zone grown by half the background's size
    // when floating, the background's idle rectangle when fixed.
    UiRect ReachScreenRect() const;

    // Unless another finger holds the joystick: takes the finger, brings the background under it when
    // floating, raises OnPointerDownEvent, then takes the press as the first drag.
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override { OnPointerUp(&eventData); }
    // The release, also callable with no touch data (null): resets the deflection, recentres the handle,
    // sends a floating background back to its idle place, then raises OnPointerUpEvent, exactly as a real
    // release does. A release by a finger that does not hold the joystick is ignored.
    void OnPointerUp(const PointerEventData* eventData);

    void OnActivated() override { ShowHeld(holder.has_value()); }

private:
    // The authored look and place, taken before the joystick first changes them.
    struct IdleState {
        glm::vec2 backgroundPosition{0.0f};
        float backgroundAlpha = 1.0f;
        float handleAlpha = 1.0f;
    };

    RectTransform* Background() const;
    void RememberIdleState();
    void ShowHeld(bool isHeld);
    void Deflect(glm::vec2 screenPosition);

    glm::vec2 input{0.0f};
    std::optional<int32_t> holder;
    std::optional<IdleState> idle;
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
