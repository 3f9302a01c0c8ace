#pragma once
// Inside the UI layer: how a node's rectangle resolves from its parent's, and the walk over every canvas
// in draw order that the draw list and the pointer raycast share.

#include <functional>

#include <glm/glm.hpp>

#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Runtime;
class Scene;

namespace detail {

// A node's own frame: local units (origin at its pivot) map to screen pixels as origin + scale * local.
struct UiSpace {
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};
    // The node's rectangle in its own units.
    UiRect rect;

    glm::vec2 ToScreen(glm::vec2 local) const { return origin + scale * local; }
    glm::vec2 ToLocal(glm::vec2 screen) const;
    UiRect ScreenRect() const;
};

// Screen size the UI lays out against: the runtime's UI event system's, or the default phone screen.
glm::vec2 UiScreenSize(Runtime& runtime);
// The outermost enabled canvas on `object` or above it, or null.
Canvas* OutermostCanvas(const GameObject& object);
UiSpace CanvasSpace(const Canvas& canvas, glm::vec2 screenSize);
// The child's frame inside its parent's; an object without a RectTransform passes the parent's through.
UiSpace ChildSpace(const UiSpace& parent, const GameObject& child);
// The object's frame, resolved from its outermost canvas down.
UiSpace ResolveSpace(const GameObject& object);

// Every active, enabled graphic under every active root canvas, back to front: canvases by sort order
// (then creation order), each canvas depth first with later siblings above earlier ones.
void ForEachGraphic(Scene& scene, glm::vec2 screenSize,
                    const std::function<void(Graphic& graphic, const UiSpace& space)>& visit);

}  // namespace detail
}  // namespace engine
