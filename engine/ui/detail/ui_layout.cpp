/*
 * Resolves UI rectangles into screen pixels and walks a scene's graphics in draw order.
 * CanvasSpace builds the first frame from the screen size, and ChildSpace derives each further
 * frame from the one above it. ResolveSpace follows a single chain down to one object, while
 * ForEachGraphic goes down whole trees; both use the same two steps, so with the same screen size
 * they agree on where an object lies. Frames are computed afresh on each call, so a changed anchor
 * or scale shows up at the next one.
 */
#include "engine/ui/detail/ui_layout.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event_system.h"

namespace engine::detail {
namespace {

// Tests Enabled() and not IsActiveAndEnabled(); ForEachGraphic makes the active test itself. With
// several canvases on one object the first enabled one stands for it.
Canvas* EnabledCanvasOn(const GameObject& object) {
    // Asked for every object up the chain on every pointer event: no list of the object's canvases.
    for (const auto& component : object.Components()) {
        auto* canvas = GameObject::As<Canvas>(component.get());
        if (canvas != nullptr && canvas->Object::IsAlive() && canvas->Enabled())
            return canvas;
    }
    return nullptr;
}

// Visits a node's own graphics before its children, which puts a parent beneath its descendants. A
// nested canvas gets no special treatment: its object is laid out by ChildSpace like any other,
// and its sortOrder is not read.
void VisitNode(GameObject& node, const UiSpace& space,
               const std::function<void(Graphic& graphic, const UiSpace& space)>& visit) {
    // By index over the lists as they are, without copies: a visitor never changes the hierarchy, and a
    // walk that runs for every pointer event should not cost a heap allocation per object.
    const auto& components = node.Components();
    const size_t componentCount = components.size();
    // The saved count leaves out components added during the walk, and the live size stops the
    // index if the list gets shorter.
    for (size_t i = 0; i < componentCount && i < components.size(); ++i) {
        auto* graphic = dynamic_cast<Graphic*>(components[i].get());
        if (graphic != nullptr && graphic->Object::IsAlive() && graphic->IsActiveAndEnabled())
            visit(*graphic, space);
    }
    const std::vector<Transform*>& children = node.GetTransform().Children();
    const size_t childCount = children.size();
    for (size_t i = 0; i < childCount && i < children.size(); ++i) {
        GameObject& childObject = children[i]->GetGameObject();
        // Skipping a child skips its whole branch, since the recursion is the only way down to it.
        if (!childObject.IsAlive() || !childObject.ActiveInHierarchy())
            continue;
        VisitNode(childObject, ChildSpace(space, childObject), visit);
    }
}

}  // namespace

// Inverse of ToScreen, taken per axis: with origin 540 and scale 2, screen x 640 gives local x 50.
glm::vec2 UiSpace::ToLocal(glm::vec2 screen) const {
    glm::vec2 local{0.0f};
    // A zero scale (an element scaled to nothing) maps every point to its pivot.
    if (scale.x != 0.0f)
        local.x = (screen.x - origin.x) / scale.x;
    if (scale.y != 0.0f)
        local.y = (screen.y - origin.y) / scale.y;
    return local;
}

// With origin 100, scale -1 and a local range of -10 to 30, the corners land at 110 and 70, and
// the result runs from 70 to 110.
UiRect UiSpace::ScreenRect() const {
    const glm::vec2 a = ToScreen(rect.min);
    const glm::vec2 b = ToScreen(rect.max);
    // A negative scale mirrors the element; the screen rectangle stays ordered.
    return {glm::min(a, b), glm::max(a, b)};
}

glm::vec2 UiScreenSize(Runtime& runtime) {
    if (const UiEventSystem* system = runtime.GetSystem<UiEventSystem>())
        return system->ScreenSize();
    return kDefaultScreenSize;
}

// The walk goes on to the root after a hit, and each hit replaces the one before, so the highest
// canvas wins.
Canvas* OutermostCanvas(const GameObject& object) {
    Canvas* outermost = nullptr;
    for (const Transform* step = &object.GetTransform(); step != nullptr; step = step->Parent()) {
        if (Canvas* canvas = EnabledCanvasOn(step->GetGameObject()))
            outermost = canvas;
    }
    return outermost;
}

// A 540x960 screen with a default scaler (reference 1080x1920, matching the width) gives factor
// 0.5 and a size of 1080x1920 units. With a centred pivot the origin is (270, 480) and the
// rectangle runs from (-540, -960) to (540, 960), which maps back to exactly the whole screen.
UiSpace CanvasSpace(const Canvas& canvas, glm::vec2 screenSize) {
    float scaleFactor = 1.0f;
    // A disabled scaler counts as none and leaves one pixel per unit.
    if (const auto* scaler = canvas.GetGameObject().GetComponent<CanvasScaler>();
        scaler != nullptr && scaler->Enabled()) {
        scaleFactor = scaler->ScaleFactorFor(screenSize);
    }
    glm::vec2 pivot{0.5f, 0.5f};
    if (const auto* rect = canvas.GetGameObject().GetComponent<RectTransform>())
        pivot = rect->pivot;
    const glm::vec2 size = screenSize / scaleFactor;
    UiSpace space;
    space.origin = screenSize * pivot;
    space.scale = glm::vec2{scaleFactor};
    space.rect = {-pivot * size, (glm::vec2{1.0f} - pivot) * size};
    return space;
}

// Anchors are fractions of the parent's rectangle, and sizeDelta is added to the span between
// them. In a parent running from -50 to 50, anchors 0 and 1 with sizeDelta -20, pivot 0.5 and no
// offset give a size of 80 around 0: a margin of 10 on both sides.
UiSpace ChildSpace(const UiSpace& parent, const GameObject& child) {
    const RectTransform* rect = child.GetComponent<RectTransform>();
    if (rect == nullptr)
        return parent;
    const glm::vec2 parentSize = parent.rect.Size();
    const glm::vec2 anchorMin = parent.rect.min + rect->anchorMin * parentSize;
    const glm::vec2 anchorMax = parent.rect.min + rect->anchorMax * parentSize;
    const glm::vec2 size = (anchorMax - anchorMin) + rect->sizeDelta;
    const glm::vec2 pivotPosition =
        anchorMin + (anchorMax - anchorMin) * rect->pivot + rect->anchoredPosition;
    const glm::vec3 localScale = child.GetTransform().LocalScale();
    UiSpace space;
    space.origin = parent.ToScreen(pivotPosition);
    // Scales multiply down the chain, while the rectangle stays in unscaled units; scaling an
    // element therefore never changes the layout of its children, only their pixels.
    space.scale = parent.scale * glm::vec2{localScale.x, localScale.y};
    space.rect = {-rect->pivot * size, (glm::vec2{1.0f} - rect->pivot) * size};
    return space;
}

UiSpace ResolveSpace(const GameObject& object) {
    const Canvas* canvas = OutermostCanvas(object);
    // UI chains are short and are resolved on every drag of the joystick: their steps sit on the stack,
    // and only a chain deeper than that spills onto the heap.
    constexpr size_t kStepsOnStack = 32;
    std::array<const GameObject*, kStepsOnStack> stepsOnStack{};
    std::vector<const GameObject*> deeperSteps;
    size_t count = 0;
    for (const Transform* step = &object.GetTransform(); step != nullptr; step = step->Parent()) {
        const GameObject& stepObject = step->GetGameObject();
        // The canvas's own object is left out because CanvasSpace supplies its frame; ChildSpace
        // would apply its anchors on top of that.
        if (canvas != nullptr && &stepObject == &canvas->GetGameObject())
            break;
        if (count < kStepsOnStack)
            stepsOnStack[count] = &stepObject;
        else
            deeperSteps.push_back(&stepObject);
        ++count;
    }
    UiSpace space;
    if (canvas != nullptr)
        space = CanvasSpace(*canvas, UiScreenSize(object.GetScene().GetRuntime()));
    // Steps were gathered from the object upwards, so they are applied backwards, outermost first.
    // In a chain of 34, indices 33 and 32 come from deeperSteps and 31 to 0 from the stack.
    // Without a canvas the chain starts from a default UiSpace.
    for (size_t i = count; i-- > 0;)
        space = ChildSpace(space, *(i < kStepsOnStack ? stepsOnStack[i] : deeperSteps[i - kStepsOnStack]));
    return space;
}

void ForEachGraphic(Scene& scene, glm::vec2 screenSize,
                    const std::function<void(Graphic& graphic, const UiSpace& space)>& visit) {
    // Nearly always one outermost canvas: it is walked without gathering and sorting a list of them.
    Canvas* only = nullptr;
    std::vector<Canvas*> roots;
    scene.ForEachFound<Canvas>([&](Canvas& canvas) {
        // A nested canvas is dropped here because the walk of its outermost canvas already reaches
        // its graphics; keeping it would visit them twice.
        if (!canvas.IsActiveAndEnabled() || OutermostCanvas(canvas.GetGameObject()) != &canvas)
            return;
        if (only == nullptr && roots.empty()) {
            only = &canvas;
            return;
        }
        // A second canvas moves the first into the list ahead of itself, keeping the order found,
        // and empties `only` so that the first is not walked twice.
        if (only != nullptr)
            roots.push_back(std::exchange(only, nullptr));
        roots.push_back(&canvas);
    });
    // The sort must be stable: canvases with equal sortOrder keep the order in which they were
    // found.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    if (only != nullptr && only->IsActiveAndEnabled())
        VisitNode(only->GetGameObject(), CanvasSpace(*only, screenSize), visit);
    for (Canvas* canvas : roots) {
        // Tested again because a visit under an earlier canvas may have switched this one off.
        if (!canvas->IsActiveAndEnabled())
            continue;
        VisitNode(canvas->GetGameObject(), CanvasSpace(*canvas, screenSize), visit);
    }
}

}  // namespace engine::detail
