/*
 * Turns one finger's press, drags and release into a two-axis deflection, and moves the handle and
 * a floating background to match. A press claims the joystick, records the idle look, places the
 * background and then runs through Deflect as a drag does; a release clears the claim and restores
 * the idle state. The idle record is shared by both paths, so it has to be taken before either
 * writes a position or an alpha. The free function at the end tells keyboard input where to press.
 */
#include "engine/ui/joystick.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"

namespace engine {

void Joystick::OnPointerDown(const PointerEventData& eventData) {
    // A repeated press by the finger that already holds the joystick passes and is handled as a
    // new one.
    if (holder && *holder != eventData.pointerId)
        return;
    holder = eventData.pointerId;
    RememberIdleState();
    RectTransform* base = background.Get();
    if (isFloating && base != nullptr) {
        base->anchoredPosition = idle->backgroundPosition;
        const glm::vec3 scale = base->GetTransform().LocalScale();
        // The local offset is in the background's own scaled units, while anchoredPosition is in
        // its parent's. At scale 2, a finger 100 parent units from the pivot reads as 50, and 50 *
        // 2 restores the 100.
        base->anchoredPosition += base->ScreenToLocal(eventData.position) * glm::vec2(scale.x, scale.y);
    }
    ShowHeld(true);
    OnPointerDownEvent.Invoke();
    Deflect(eventData.position);
}

void Joystick::OnDrag(const PointerEventData& eventData) {
    if (holder && *holder == eventData.pointerId)
        Deflect(eventData.position);
}

void Joystick::Deflect(glm::vec2 screenPosition) {
    const RectTransform* area = Background();
    if (area == nullptr)
        return;
    const glm::vec2 radius = area->Rect().Size() * 0.5f;
    const glm::vec2 offset = area->ScreenToLocal(screenPosition);
    // Each axis is divided by its own half size: on a 200 by 100 background, an offset of (50, 25)
    // gives (0.5, 0.5). A flat axis reads 0 instead of dividing by zero.
    glm::vec2 deflection{radius.x > 0.0f ? offset.x / radius.x : 0.0f,
                         radius.y > 0.0f ? offset.y / radius.y : 0.0f};
    if (axisOptions == AxisOptions::Horizontal)
        deflection.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical)
        deflection.x = 0.0f;
    const float magnitude = glm::length(deflection);
    // Written as a negated comparison so that NaN also ends up as zero; an infinite length would
    // otherwise turn into NaN in the division below. Lengths past the dead zone are not rescaled:
    // with 0.2, a length of 0.25 stays 0.25.
    if (!(magnitude > deadZone) || !std::isfinite(magnitude)) {
        deflection = glm::vec2{0.0f};
    } else if (magnitude > 1.0f) {
        // Shortens to length 1 and keeps the direction: (3, 4) becomes (0.6, 0.8).
        deflection /= magnitude;
    }
    input = deflection;
    if (RectTransform* knob = handle.Get())
        knob->anchoredPosition = input * radius * handleRange;
}

void Joystick::OnPointerUp(const PointerEventData* eventData) {
    // Another finger's release; a finger whose hold was already reset lets go of nothing.
    if (eventData != nullptr && (!holder || *holder != eventData->pointerId))
        return;
    holder.reset();
    input = glm::vec2{0.0f};
    if (RectTransform* knob = handle.Get())
        knob->anchoredPosition = glm::vec2{0.0f};
    // A release without touch data can arrive before any press, and the floating branch below
    // dereferences the record.
    RememberIdleState();
    if (RectTransform* base = background.Get(); isFloating && base != nullptr)
        base->anchoredPosition = idle->backgroundPosition;
    ShowHeld(false);
    OnPointerUpEvent.Invoke();
}

UiRect Joystick::BackgroundScreenRect() const {
    const RectTransform* area = Background();
    return area != nullptr ? area->ScreenRect() : UiRect{};
}

UiRect Joystick::ReachScreenRect() const {
    const RectTransform* base = background.Get();
    const auto* zone = GetGameObject().GetComponent<RectTransform>();
    if (!isFloating || base == nullptr || zone == nullptr)
        return BackgroundScreenRect();
    const glm::vec2 half = base->ScreenRect().Size() * 0.5f;
    const UiRect rect = zone->ScreenRect();
    // A zone from x = 0 to 400 with a background 100 wide gives -50 to 450.
    return {rect.min - half, rect.max + half};
}

RectTransform* Joystick::Background() const {
    if (RectTransform* area = background.Get())
        return area;
    return GetGameObject().GetComponent<RectTransform>();
}

namespace {

Graphic* GraphicOn(const RectTransform* rect) {
    return rect != nullptr ? rect->GetGameObject().GetComponent<Graphic>() : nullptr;
}

}  // namespace

void Joystick::RememberIdleState() {
    // The first record stands. Taken again while idle, an alpha of 0.8 faded by 0.5 would be
    // stored as 0.4 and fade further to 0.2.
    if (idle)
        return;
    IdleState state;
    if (const RectTransform* base = background.Get())
        state.backgroundPosition = base->anchoredPosition;
    if (const Graphic* circle = GraphicOn(Background()))
        state.backgroundAlpha = circle->color.w;
    if (const Graphic* knob = GraphicOn(handle.Get()))
        state.handleAlpha = knob->color.w;
    idle = state;
}

void Joystick::ShowHeld(bool isHeld) {
    // A joystick that looks the same held and idle leaves its colours to whoever else sets them.
    if (idleOpacity == 1.0f)
        return;
    RememberIdleState();
    const float share = isHeld ? 1.0f : idleOpacity;
    if (Graphic* circle = GraphicOn(Background()))
        circle->color.w = idle->backgroundAlpha * share;
    if (Graphic* knob = GraphicOn(handle.Get()))
        knob->color.w = idle->handleAlpha * share;
}

KeyThumbPress FindKeyThumbPress(Scene& scene, glm::vec2 screenSize) {
    KeyThumbPress press;
    press.centre = screenSize * 0.5f;
    Joystick* joystick = scene.FindFirst<Joystick>();
    // Only the first joystick found is considered; if it is inactive, the result stays at the
    // screen's centre.
    if (joystick == nullptr || !joystick->IsActiveAndEnabled())
        return press;
    // A floating joystick's background idles where a newcomer's thumb goes first: the key presses there.
    const UiRect rect = joystick->BackgroundScreenRect();
    if (rect.Width() > 0.0f && rect.Height() > 0.0f) {
        press.centre = rect.Center();
        press.reach = rect.Height() * 0.5f;
    }
    return press;
}

}  // namespace engine
