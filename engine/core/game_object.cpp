/*
 * Implements a scene object's component list, its path and the spread of activity down the
 * hierarchy. AddComponent takes ownership and then registers the component with the scene.
 * SetActive and a change of parent both end in RefreshHierarchyActivity, which recomputes the
 * cached flag, notifies the components and then descends to the children. Component callbacks can
 * change or destroy the object in the middle of a loop, hence the repeated IsAlive checks.
 */
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene(scene), name(std::move(name)), transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int32_t newLayer) {
    if (newLayer < 0 || newLayer > 31) {
        Log::Error("Layer " + std::to_string(newLayer) + " of '" + name + "' is outside 0 to 31; kept " +
                   std::to_string(layer));
        return;
    }
    layer = newLayer;
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const Transform* step = transform.Parent(); step != nullptr; step = step->Parent()) {
        // Each ancestor goes in front: "Wall" grows to "Track/Wall" and then "Level/Track/Wall".
        path = step->GetGameObject().Name() + "/" + path;
    }
    return path;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // GetGameObject dereferences the owner, so it is set before the scene learns of the component.
    raw->owner = this;
    components.push_back(std::move(component));
    scene.RegisterComponent(*raw);
    return raw;
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    for (const auto& component : components) {
        if (component->IsAlive() && component->TypeName() == typeName)
            return component.get();
    }
    return nullptr;
}

void GameObject::SendTriggerContact(Component& otherCollider) {
    // An index survives a handler that adds a component, where growth of the vector would
    // invalidate iterators. The size is read again each round, so the new component is visited
    // too.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        if (!IsAlive())
            return;
        if (component->IsAlive() && component->IsActiveAndEnabled())
            component->OnTriggerContact(otherCollider);
    }
}

void GameObject::SetActive(bool active) {
    if (isActiveSelf == active)
        return;
    const bool wasActive = isActiveInHierarchy;
    isActiveSelf = active;
    OnHierarchyActivityMayHaveChanged(wasActive);
}

void GameObject::OnHierarchyActivityMayHaveChanged(bool /*wasActive*/) {
    RefreshHierarchyActivity();
}

void GameObject::RefreshHierarchyActivity() {
    if (!IsAlive())
        return;
    const Transform* parent = transform.Parent();
    // The direct parent's cached flag already covers all ancestors above it, which is why a parent
    // must be updated before its children.
    const bool nowActive = isActiveSelf && (parent == nullptr || parent->GetGameObject().ActiveInHierarchy());
    if (nowActive != isActiveInHierarchy) {
        // Stored before the components are told, so a callback that asks for the activity sees the
        // new state.
        isActiveInHierarchy = nowActive;
        for (size_t i = 0; i < components.size(); ++i) {
            Component* component = components[i].get();
            if (!component->IsAlive())
                continue;
            if (nowActive) {
                component->Activate();
            } else {
                component->Deactivate();
            }
            if (!IsAlive())
                return;
        }
    }
    // Children follow even when this object did not change: a child may have been added meanwhile.
    const std::vector<Transform*> children = transform.Children();
    // The list is a copy, because callbacks in a child may change this object's children during
    // the loop.
    for (Transform* child : children) {
        // Only a child whose cached flag is out of date is entered. One that is switched off
        // itself stays false under an active parent, so its subtree is skipped.
        if (child->GetGameObject().isActiveInHierarchy !=
            (child->GetGameObject().isActiveSelf && isActiveInHierarchy)) {
            child->GetGameObject().RefreshHierarchyActivity();
        }
    }
}

}  // namespace engine
