#pragma once
// A value between a minimum and a maximum that the pointer drags along the slider's rectangle; it moves
// its fill and handle rectangles to match and tells listeners whenever the value changes.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_event.h"
#include "engine/core/signal.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Slider : public Component,
               public IPointerDownHandler,
               public IDragHandler,
               public IInitializePotentialDragHandler {
    ENGINE_COMPONENT("Slider")
public:
    enum class Direction : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    // Stretched from the start of the slider to the value (its anchors are set to match); optional.
    Handle<RectTransform> fillRect;
    // Moved to the value (its anchors are set to match); optional.
    Handle<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    // Values are rounded to whole numbers.
    bool isWholeNumbers = false;
    // Off, the pointer leaves the value alone; SetValue still works.
    bool isInteractable = true;
    // Scene-bound calls, each handed the new value.
    SceneEvent onValueChanged{ArgumentKind::Float};
    // Code-side listeners, handed the new value after the scene-bound calls.
    Signal<float> ValueChanged;

    Slider();

    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("fillRect", fillRect);
        visitor.Field("handleRect", handleRect);
        visitor.Field("direction", direction);
        visitor.Field("minValue", minValue);
        visitor.Field("maxValue", maxValue);
        visitor.Field("isWholeNumbers", isWholeNumbers);
        visitor.Field("value", value);
        visitor.Field("isInteractable", isInteractable);
        visitor.Field("onValueChanged", onValueChanged);
    }

    float Value() const { return value; }
    // Clamps to the range (rounded for whole numbers); when the value changes, moves the fill and handle
    // and raises onValueChanged, then ValueChanged. Setting the current value notifies nobody.
    void SetValue(float newValue);
    // The same without any notification.
    void SetValueWithoutNotify(float newValue);
    // The value as a fraction of the range, 0 to 1 (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    void OnCreate() override;
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    float Clamped(float candidate) const;
    void Set(float newValue, bool shouldNotify);
    void UpdateVisuals();
    void FollowPointer(const PointerEventData& eventData);

    float value = 0.0f;
};

}  // namespace engine
