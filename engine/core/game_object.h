#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform and its components. The scene
// owns every object; parents and children are links between transforms.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string newTag) { tag = std::move(newTag); }
    bool CompareTag(std::string_view other) const { return tag == other; }
    // Physics layer, 0 to 31.
    int32_t Layer() const { return layer; }
    void SetLayer(int32_t newLayer);

    bool ActiveSelf() const { return isActiveSelf; }
    // Active, and every parent active too.
    bool ActiveInHierarchy() const { return isActiveInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    Scene& GetScene() const { return scene; }
    // Path of names from the root, like "Level/Track/Wall".
    std::string Path() const;

    // Adds a component; it is created (OnCreate) at once when the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        static_cast<Component*>(raw)->calls = CallsOf<T>();
        AddComponent(std::move(component));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    // First live component of type T (exact type or derived), or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components) {
            if (auto* typed = As<T>(component.get()); typed != nullptr && typed->Object::IsAlive())
                return typed;
        }
        return nullptr;
    }
    // `component` as a T, or null. A type nothing derives from is told by its name first: the UI's layout
    // asks up every chain each frame, and a failed dynamic_cast walks the whole class tree.
    template <class T>
    static T* As(Component* component) {
        if constexpr (std::is_final_v<T>) {
            if (component == nullptr || component->TypeName() != T::StaticTypeName)
                return nullptr;
        }
        return dynamic_cast<T*>(component);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components) {
            if (auto* typed = dynamic_cast<T*>(component.get()); typed != nullptr && typed->Object::IsAlive())
                found.push_back(typed);
        }
        return found;
    }
    // Searches this object and its descendants, depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachInTree([&](const GameObject& object) {
            if (includeInactive || object.ActiveInHierarchy())
                found = object.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // This object, then its descendants depth first in child order, until `visit` returns false. A stack
    // of its own instead of recursion: hierarchies may be thousands of levels deep.
    template <class Visit>
    void ForEachInTree(Visit visit) const {
        std::vector<const GameObject*> pending{this};
        while (!pending.empty()) {
            const GameObject* object = pending.back();
            pending.pop_back();
            if (!visit(*object))
                return;
            const std::vector<Transform*>& children = object->transform.Children();
            for (auto child = children.rbegin(); child != children.rend(); ++child)
                pending.push_back(&(*child)->GetGameObject());
        }
    }
    // By the name scene files use.
    Component* GetComponentByTypeName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Delivers a trigger contact to every active, enabled component of this object.
    void SendTriggerContact(Component& otherCollider);

    // Called by Transform::SetParent: activity may change when the parent does.
    void OnHierarchyActivityMayHaveChanged(bool wasActive);

private:
    friend class Scene;
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        ForEachInTree([&](const GameObject& object) {
            if (includeInactive || object.ActiveInHierarchy()) {
                for (T* own : object.GetComponents<T>())
                    found.push_back(own);
            }
            return true;
        });
    }
    // Brings this object's own activity and its components' in line with its parent; false when the
    // object was destroyed by one of those calls.
    bool RefreshOwnActivity();
    void RefreshHierarchyActivity();

    Scene& scene;
    std::string name;
    std::string tag = "Untagged";
    int32_t layer = 0;
    bool isActiveSelf = true;
    bool isActiveInHierarchy = true;
    Transform transform;
    std::vector<std::unique_ptr<Component>> components;
};

}  // namespace engine
