#include "engine/ui/ui_event_system.h"

#include <algorithm>
#include <array>

#include "engine/core/runtime.h"
#include "engine/ui/detail/ui_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {
namespace {

template <class Handler>
bool HasHandler(const GameObject& object) {
    // Read in place, not through a copied list: every press asks this of each object up the chain.
    for (const auto& owned : object.Components()) {
        const Component* component = owned.get();
        if (component->Object::IsAlive() && component->IsActiveAndEnabled() &&
            dynamic_cast<const Handler*>(component) != nullptr)
            return true;
    }
    return false;
}

// The first object from `start` up through its parents that takes notifications of this kind.
template <class Handler>
GameObject* FindHandlerObject(GameObject* start) {
    for (GameObject* object = start; object != nullptr;) {
        if (HasHandler<Handler>(*object))
            return object;
        Transform* parent = object->GetTransform().Parent();
        object = parent != nullptr ? &parent->GetGameObject() : nullptr;
    }
    return nullptr;
}

// Calls every active handler of this kind on the object. Each is checked just before its call: an earlier
// handler may have switched off or destroyed the rest.
// `object` is null, found this frame or read from a handle, so its memory is still there to ask.
template <class Handler, class Call>
void Execute(std::vector<Handle<Component>>& spare, GameObject* object, Call call) {
    if (object == nullptr || !object->IsAlive())
        return;
    // The components as they are before the first call, most objects' few of them held in place: a
    // pointer event reaches several objects and should cost no allocation for each.
    constexpr size_t kHeldInPlace = 8;
    std::array<Handle<Component>, kHeldInPlace> inPlace;
    size_t count = 0;
    // The rest in the system's spare list, taken for the call and given back after it; a handler that
    // sends events in turn finds it taken and makes its own.
    std::vector<Handle<Component>> beyond = std::move(spare);
    beyond.clear();
    for (const auto& owned : object->Components()) {
        Component* component = owned.get();
        if (!component->Object::IsAlive())
            continue;
        if (count < kHeldInPlace)
            inPlace[count++] = Handle<Component>(component);
        else
            beyond.emplace_back(component);
    }
    const auto deliver = [&call](const Handle<Component>& component) {
        Component* live = component.Get();
        if (live == nullptr || !live->IsActiveAndEnabled())
            return;
        if (auto* handler = dynamic_cast<Handler*>(live))
            call(*handler);
    };
    for (size_t i = 0; i < count; ++i)
        deliver(inPlace[i]);
    for (const Handle<Component>& component : beyond)
        deliver(component);
    beyond.clear();
    spare = std::move(beyond);
}

}  // namespace

// Deeper than any screen's nesting of panels: the hover lists are made this big once, not in a race.
constexpr size_t kHoverDepth = 16;

UiEventSystem::UiEventSystem(Runtime& runtime) : runtime(runtime) {
    spareChain.reserve(kHoverDepth);
    spareHovered.reserve(kHoverDepth);
}

GameObject* UiEventSystem::Raycast(glm::vec2 screenPosition) const {
    GameObject* hit = nullptr;
    // Back to front: the last target containing the point is the topmost.
    detail::ForEachGraphic(runtime.GetScene(), ScreenSize(),
                           [&](Graphic& graphic, const detail::UiSpace& space) {
                               if (graphic.isRaycastTarget && space.ScreenRect().Contains(screenPosition))
                                   hit = &graphic.GetGameObject();
                           });
    return hit;
}

// The pointer leads into the stored record, so it must not be kept past that pointer's release or
// a scene clear.
const PointerEventData* UiEventSystem::PressedPointer(int32_t pointerId) const {
    auto found = pressed.find(pointerId);
    return found == pressed.end() ? nullptr : &found->second.data;
}

void UiEventSystem::BuildDrawList(UiDrawList& list) const {
    BuildUiDrawList(runtime, list);
}

void UiEventSystem::OnFrameBegin() {
    for (const PointerInput& event : input.BeginFrame()) {
        switch (event.action) {
            case PointerAction::Down:
                Press(event);
                break;
            case PointerAction::Move:
                Move(event);
                break;
            case PointerAction::Up:
                Release(event);
                break;
        }
    }
}

void UiEventSystem::Press(const PointerInput& event) {
    if (pressed.contains(event.pointerId))
        return;
    // A press on a developer GUI button (the debug overlay's square) is that button's alone; its move and
    // release then find no pressed record and go nowhere either.
    if (const ImmediateGui* gui = ImmediateGui::Current();
        gui != nullptr && gui->CoversScreenPoint(event.position))
        return;
    if (spareEntry.empty()) {
        pressed.try_emplace(event.pointerId).first->second.hovered.reserve(kHoverDepth);
    } else {
        spareEntry.key() = event.pointerId;
        pressed.insert(std::move(spareEntry));
    }
    PointerRecord& record = pressed.at(event.pointerId);
    PointerEventData& data = record.data;
    data.pointerId = event.pointerId;
    data.position = event.position;
    data.pressPosition = event.position;
    data.delta = glm::vec2{0.0f};
    data.isEligibleForClick = true;
    record.lastPosition = event.position;
    record.lastDragPosition = event.position;

    GameObject* hit = Raycast(event.position);
    data.hitObject = hit;
    UpdateHover(record, hit);

    const Handle<GameObject> downTarget(FindHandlerObject<IPointerDownHandler>(hit));
    Execute<IPointerDownHandler>(spareComponents, downTarget.Get(),
                                 [&](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
    // Down handlers may have destroyed or switched off what lay under the pointer; pick the rest afresh.
    GameObject* liveHit = data.hitObject.Get();
    data.pointerPress =
        downTarget ? downTarget : Handle<GameObject>(FindHandlerObject<IPointerClickHandler>(liveHit));
    data.pointerDrag = FindHandlerObject<IDragHandler>(liveHit);
    Execute<IInitializePotentialDragHandler>(
        spareComponents, data.pointerDrag.Get(),
        [&](IInitializePotentialDragHandler& handler) { handler.OnInitializePotentialDrag(data); });
}

// Leaves lastPosition alone, as the delta is measured from it; Move advances it once its handlers
// have run.
UiEventSystem::PointerRecord* UiEventSystem::Follow(const PointerInput& event) {
    auto found = pressed.find(event.pointerId);
    if (found == pressed.end())
        return nullptr;
    PointerRecord& record = found->second;
    record.data.position = event.position;
    record.data.delta = event.position - record.lastPosition;
    record.data.hitObject = Raycast(event.position);
    return &record;
}

void UiEventSystem::Move(const PointerInput& event) {
    PointerRecord* followed = Follow(event);
    if (followed == nullptr)
        return;
    PointerRecord& record = *followed;
    PointerEventData& data = record.data;
    UpdateHover(record, data.hitObject.Get());

    if (data.pointerDrag) {
        if (!data.isDragging &&
            (!data.hasDragThreshold || glm::length(event.position - data.pressPosition) >= dragThreshold)) {
            data.isDragging = true;
            data.delta = event.position - record.lastDragPosition;
            Execute<IBeginDragHandler>(spareComponents, data.pointerDrag.Get(),
                                       [&](IBeginDragHandler& handler) { handler.OnBeginDrag(data); });
        }
        if (data.isDragging && event.position != record.lastDragPosition) {
            data.delta = event.position - record.lastDragPosition;
            record.lastDragPosition = event.position;
            Execute<IDragHandler>(spareComponents, data.pointerDrag.Get(),
                                  [&](IDragHandler& handler) { handler.OnDrag(data); });
        }
    }
    record.lastPosition = event.position;
}

void UiEventSystem::Release(const PointerInput& event) {
    PointerRecord* followed = Follow(event);
    if (followed == nullptr)
        return;
    PointerRecord& record = *followed;
    PointerEventData& data = record.data;

    Execute<IPointerUpHandler>(spareComponents, data.pointerPress.Get(),
                               [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
    GameObject* clickTarget = FindHandlerObject<IPointerClickHandler>(data.hitObject.Get());
    if (data.isEligibleForClick && clickTarget != nullptr && data.pointerPress.Get() == clickTarget) {
        Execute<IPointerClickHandler>(spareComponents, clickTarget,
                                      [&](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
    }
    if (data.isDragging) {
        Execute<IEndDragHandler>(spareComponents, data.pointerDrag.Get(),
                                 [&](IEndDragHandler& handler) { handler.OnEndDrag(data); });
    }
    data.isDragging = false;
    data.isEligibleForClick = false;
    // A lifted finger is over nothing any more.
    UpdateHover(record, nullptr);
    auto entry = pressed.extract(event.pointerId);
    if (!entry.empty() && spareEntry.empty()) {
        // The hover list keeps its room for the next finger.
        std::vector<Handle<GameObject>> hovered = std::move(entry.mapped().hovered);
        hovered.clear();
        entry.mapped() = PointerRecord{};
        entry.mapped().hovered = std::move(hovered);
        spareEntry = std::move(entry);
    }
}

void UiEventSystem::UpdateHover(PointerRecord& record, GameObject* hit) {
    // The lists come from and go back to spares kept by the system: a finger moving over the screen
    // costs no allocation. A handler that moves a pointer in turn finds the spares taken and makes its own.
    std::vector<Handle<GameObject>> chain = std::move(spareChain);
    chain.clear();
    for (GameObject* object = hit; object != nullptr;) {
        chain.emplace_back(object);
        Transform* parent = object->GetTransform().Parent();
        object = parent != nullptr ? &parent->GetGameObject() : nullptr;
    }
    auto contains = [](const std::vector<Handle<GameObject>>& list, GameObject* object) {
        return std::any_of(list.begin(), list.end(),
                           [&](const Handle<GameObject>& entry) { return entry.Get() == object; });
    };
    std::vector<Handle<GameObject>> previous = std::move(record.hovered);
    record.hovered = std::move(spareHovered);
    record.hovered.assign(chain.begin(), chain.end());
    for (const Handle<GameObject>& old : previous) {
        GameObject* object = old.Get();
        if (object == nullptr || contains(chain, object))
            continue;
        Execute<IPointerExitHandler>(spareComponents, object, [&](IPointerExitHandler& handler) {
            handler.OnPointerExit(record.data);
        });
    }
    for (const Handle<GameObject>& entered : chain) {
        GameObject* object = entered.Get();
        if (object == nullptr || contains(previous, object))
            continue;
        Execute<IPointerEnterHandler>(spareComponents, object, [&](IPointerEnterHandler& handler) {
            handler.OnPointerEnter(record.data);
        });
    }
    previous.clear();
    spareHovered = std::move(previous);
    chain.clear();
    spareChain = std::move(chain);
}

}  // namespace engine
