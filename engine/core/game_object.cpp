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
    // Gathered first and joined once: prepending name by name would copy the path once per level.
    std::vector<const std::string*> names;
    for (const Transform* step = &transform; step != nullptr; step = step->Parent())
        names.push_back(&step->GetGameObject().Name());
    std::string path;
    for (auto step = names.rbegin(); step != names.rend(); ++step) {
        if (!path.empty())
            path += '/';
        path += **step;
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

bool GameObject::RefreshOwnActivity() {
    if (!IsAlive())
        return false;
    const Transform* parent = transform.Parent();
    const bool nowActive = isActiveSelf && (parent == nullptr || parent->GetGameObject().ActiveInHierarchy());
    if (nowActive == isActiveInHierarchy)
        return true;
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
            return false;
    }
    return true;
}

namespace {

// The walk's stack and its snapshots of children, kept between walks so that showing or hiding a panel
// allocates nothing once they have grown. A component's Activate may show or hide other objects, so walks
// nest: each one works above the entries it found and leaves both lists as it found them. Per thread, as
// runtimes are; empty between walks.
struct ActivityWalk {
    struct Frame {
        GameObject* object;
        size_t firstChild;  // into `children`
        size_t childCount;
        size_t next;
    };
    std::vector<Frame> path;
    std::vector<Transform*> children;
};
thread_local ActivityWalk walk;

}  // namespace

void GameObject::RefreshHierarchyActivity() {
    // Down the tree with a stack of its own, not by recursion: a hierarchy may be thousands of levels deep.
    const size_t base = walk.path.size();
    // Children are taken after the object's own calls, which may add or move children.
    const auto push = [](GameObject* object) {
        const std::vector<Transform*>& children = object->transform.Children();
        walk.path.push_back({object, walk.children.size(), children.size(), 0});
        walk.children.insert(walk.children.end(), children.begin(), children.end());
    };
    if (RefreshOwnActivity())
        push(this);
    while (walk.path.size() > base) {
        ActivityWalk::Frame& top = walk.path.back();
        if (top.next == top.childCount) {
            walk.children.resize(top.firstChild);
            walk.path.pop_back();
            continue;
        }
        GameObject* parent = top.object;
        GameObject& child = walk.children[top.firstChild + top.next++]->GetGameObject();
        // Children follow even when their parent did not change: a child may have been added meanwhile.
        if (child.isActiveInHierarchy == (child.isActiveSelf && parent->isActiveInHierarchy))
            continue;
        if (child.RefreshOwnActivity())
            push(&child);
    }
}

}  // namespace engine
