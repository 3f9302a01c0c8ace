#pragma once
// The three scene-bound event types the input panel raises: a bare signal, a position in reference
// units, and the engine's pointer record as received. Listeners bind to them in scene files or in code.

#include "engine/core/event_argument.h"
#include "engine/core/scene_event.h"

namespace CoreExtensions {

class EmptyEvent : public engine::SceneEvent {
public:
    EmptyEvent() : SceneEvent(engine::ArgumentKind::None) {}
};

// Hands a glm::vec2.
class PositionEvent : public engine::SceneEvent {
public:
    PositionEvent() : SceneEvent(engine::ArgumentKind::Vector2) {}
};

// Hands an engine::PointerEventData.
class PointerEventDataEvent : public engine::SceneEvent {
public:
    PointerEventDataEvent() : SceneEvent(engine::ArgumentKind::PointerEvent) {}
};

}  // namespace CoreExtensions
