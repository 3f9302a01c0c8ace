#pragma once
// Turns the frame's pointer input into UI notifications: at the start of every frame it applies the queued
// pointer events to the input state and routes each press, move and release to the topmost pointer
// target under the pointer (press, release, click, enter, exit, drag; see pointer_handlers.h). It also
// holds the screen size the canvases lay out against. Add one per runtime:
//
//   runtime.AddSystem<UiEventSystem>(runtime);
//
// Only pointers that are down are routed (a finger, or the mouse with its button held); a pointer that
// merely hovers gets no notifications.

#include <cstdint>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/pointer_event_data.h"
#include "engine/core/system.h"
#include "engine/ui/input_state.h"

namespace engine {

class Component;
class Runtime;
class UiDrawList;

class UiEventSystem : public System {
public:
    explicit UiEventSystem(Runtime& runtime);

    InputState& Input() { return input; }
    const InputState& Input() const { return input; }
    // Screen size (pixels).
    glm::vec2 ScreenSize() const { return input.ScreenSize(); }
    void SetScreenSize(glm::vec2 pixels) { input.SetScreenSize(pixels); }

    // Queue raw pointer events (pixels, origin bottom-left); they are routed at the start of the next frame.
    void PointerDown(glm::vec2 position, int32_t pointerId = kPrimaryPointerId) {
        input.QueuePointerDown(position, pointerId);
    }
    void PointerMove(glm::vec2 position, int32_t pointerId = kPrimaryPointerId) {
        input.QueuePointerMove(position, pointerId);
    }
    void PointerUp(glm::vec2 position, int32_t pointerId = kPrimaryPointerId) {
        input.QueuePointerUp(position, pointerId);
    }

    // How far a pressed pointer moves before its drag begins (pixels).
    float DragThreshold() const { return dragThreshold; }
    void SetDragThreshold(float pixels) { dragThreshold = pixels > 0.0f ? pixels : 0.0f; }

    // The object of the topmost pointer target under a screen point, or null.
    GameObject* Raycast(glm::vec2 screenPosition) const;
    // The record of a pointer that is down, or null.
    const PointerEventData* PressedPointer(int32_t pointerId = kPrimaryPointerId) const;
    void BuildDrawList(UiDrawList& list) const;

    void OnFrameBegin() override;
    void OnSceneCleared() override { pressed.clear(); }

private:
    struct PointerRecord {
        PointerEventData data;
        // The hit object and its parents, innermost first, as of the last notification.
        std::vector<Handle<GameObject>> hovered;
        glm::vec2 lastPosition{0.0f};
        glm::vec2 lastDragPosition{0.0f};
    };

    void Press(const PointerInput& event);
    void Move(const PointerInput& event);
    void Release(const PointerInput& event);
    // The held pointer's record brought to this event (position, delta, what lies under it); null when
    // that pointer is not down.
    PointerRecord* Follow(const PointerInput& event);
    void UpdateHover(PointerRecord& record, GameObject* hit);

    Runtime& runtime;
    InputState input;
    float dragThreshold = 10.0f;
    std::map<int32_t, PointerRecord> pressed;
    // The entry of the last lifted finger, kept for the next press: a tap costs no allocation.
    std::map<int32_t, PointerRecord>::node_type spareEntry;
    // Room for UpdateHover's lists, empty between calls.
    std::vector<Handle<GameObject>> spareChain;
    std::vector<Handle<GameObject>> spareHovered;
    // Room for the components an event reaches beyond the few held in place, empty between events.
    std::vector<Handle<Component>> spareComponents;
};

}  // namespace engine
