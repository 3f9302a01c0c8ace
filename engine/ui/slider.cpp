/*
 * Keeps a number inside a range and mirrors it in the anchors of the fill and handle rectangles.
 * Code and pointer changes meet in Set, which clamps, stores, moves the visuals and then notifies.
 * A press or drag is first turned into a fraction along the slider's rectangle by FollowPointer.
 * The range fields are public and may change without passing through Set, so code that reads them
 * tolerates a swapped, empty or outdated range.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

Slider::Slider() {
    RegisterOperation("SetValue", [this](float newValue) { SetValue(newValue); });
}

void Slider::SetValue(float newValue) {
    Set(newValue, true);
}

void Slider::SetValueWithoutNotify(float newValue) {
    Set(newValue, false);
}

// A swapped range works too, as both differences change sign: from 10 to 0, a value of 2.5 gives
// -7.5 / -10 = 0.75. The clamp covers a value left outside after the range was changed.
float Slider::NormalizedValue() const {
    const float span = maxValue - minValue;
    if (span == 0.0f)
        return 0.0f;
    return std::clamp((value - minValue) / span, 0.0f, 1.0f);
}

// The fraction needs no clamp here, since Set limits the result: 1.5 on a range of 0 to 10 asks
// for 15 and stores 10.
void Slider::SetNormalizedValue(float fraction) {
    SetValue(minValue + (maxValue - minValue) * fraction);
}

void Slider::OnCreate() {
    // An authored value outside the range is brought into it quietly, as the scene meant a valid slider.
    value = Clamped(value);
    // Called directly because Set returns early for an unchanged value and would leave the
    // authored anchors in place.
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
    FollowPointer(eventData);
}

void Slider::OnDrag(const PointerEventData& eventData) {
    FollowPointer(eventData);
}

// Lets the drag begin on the first move, so small adjustments are not swallowed by the threshold.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.hasDragThreshold = false;
}

float Slider::Clamped(float candidate) const {
    // std::clamp needs its bounds in order, and minValue may be the larger one.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    if (std::isnan(candidate))
        candidate = low;
    float clamped = std::clamp(candidate, low, high);
    // With a range of 0.6 to 2.7, a candidate of 2.7 rounds to 3 and is brought back to 2.
    if (isWholeNumbers) {
        clamped = std::round(clamped);
        // Rounding may step outside the range; come back to the nearest whole number inside it, if any.
        if (std::ceil(low) <= std::floor(high))
            clamped = std::clamp(clamped, std::ceil(low), std::floor(high));
    }
    return clamped;
}

void Slider::Set(float newValue, bool shouldNotify) {
    const float clamped = Clamped(newValue);
    // Compared after clamping, so dragging on past the end of the range notifies nobody again.
    if (clamped == value)
        return;
    value = clamped;
    UpdateVisuals();
    if (!shouldNotify)
        return;
    onValueChanged.Invoke(value);
    ValueChanged.Invoke(value);
}

void Slider::UpdateVisuals() {
    const float fraction = NormalizedValue();
    const bool isReversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    if (RectTransform* fill = fillRect.Get()) {
        // Reversed directions grow from the far end: at a fraction of 0.25 the fill spans anchors
        // 0.75 to 1 and the handle sits at 0.75.
        if (isReversed) {
            fill->anchorMin[axis] = 1.0f - fraction;
            fill->anchorMax[axis] = 1.0f;
        } else {
            fill->anchorMin[axis] = 0.0f;
            fill->anchorMax[axis] = fraction;
        }
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = isReversed ? 1.0f - fraction : fraction;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

void Slider::FollowPointer(const PointerEventData& eventData) {
    if (!isInteractable || !IsActiveAndEnabled())
        return;
    const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    if (rect == nullptr)
        return;
    const UiRect local = rect->Rect();
    const glm::vec2 point = rect->ScreenToLocal(eventData.position);
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    const float length = local.max[axis] - local.min[axis];
    if (length <= 0.0f)
        return;
    // A pointer beyond either end holds the value there. Right to left, a point at 50 in a
    // rectangle from -100 to 100 gives 150 / 200 = 0.75, flipped to 0.25.
    float fraction = std::clamp((point[axis] - local.min[axis]) / length, 0.0f, 1.0f);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom)
        fraction = 1.0f - fraction;
    SetNormalizedValue(fraction);
}

}  // namespace engine
