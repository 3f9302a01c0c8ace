#pragma once
// The loaded scene: owns every scene object, dispatches the lifecycle calls in creation order, and
// defers destruction to safe points. A guard counts nested dispatches; memory of destroyed objects is
// only freed at the end of the frame, so a handle test on a destroyed object never touches freed memory.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Runtime;

class Scene {
public:
    explicit Scene(Runtime& runtime);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Runtime& GetRuntime() const { return runtime; }

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Destroys at the end of this frame, or once `delaySeconds` of game time have passed. `target` is null
    // or an object whose memory is still there (a destroyed one's stays until the end of its frame).
    void Destroy(Object* target, float delaySeconds = 0.0f);
    // Destroys now: calls OnDestroyed, stops routines, handles read false; memory goes at the end of frame.
    void DestroyImmediate(Object* target);
    // Destroys every object at once (scene reload, shutdown).
    void DestroyAll();

    // Root objects in creation order.
    std::vector<GameObject*> Roots() const;
    const std::vector<std::unique_ptr<GameObject>>& AllObjects() const { return objects; }
    size_t LiveObjectCount() const;
    // First object found by a path of names from a root ("Managers/GameManager"), active or not.
    GameObject* Find(std::string_view path) const;
    GameObject* FindWithTag(std::string_view tag) const;

    // First live component of type T; inactive objects only when asked.
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (const TypeMatch& match : MatchesOf<T>()) {
            if (IsFound(*match.component, includeInactive))
                return static_cast<T*>(match.typed);
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const TypeMatch& match : MatchesOf<T>()) {
            if (IsFound(*match.component, includeInactive))
                found.push_back(static_cast<T*>(match.typed));
        }
        return found;
    }

    // Calls `visit` with each component FindAll would list, in the same order, without making the list.
    template <class T, class Visit>
    void ForEachFound(Visit visit, bool includeInactive = false) const {
        const std::vector<TypeMatch>& matches = MatchesOf<T>();
        // By index and count: a visitor that adds a component may make the list grow under the walk.
        const size_t count = matches.size();
        for (size_t i = 0; i < count; ++i) {
            const TypeMatch match = matches[i];
            if (IsFound(*match.component, includeInactive))
                visit(*static_cast<T*>(match.typed));
        }
    }

    // While deferred, new components are not created (OnCreate) until EndDeferredCreation: a file
    // loader fills every field and reference first.
    void BeginDeferredCreation();
    void EndDeferredCreation(const std::vector<GameObject*>& created);
    bool IsDeferringCreation() const { return deferredCreation > 0; }
    // Removes objects whose components were never created, without any lifecycle call (a file that
    // failed to load half-way).
    void Discard(const std::vector<GameObject*>& unborn);

    // Frame phases, called by the runtime.
    void RunStartCalls();
    void DispatchPhysicsStep();
    void DispatchFrame();
    void DispatchLateFrame();
    void DispatchGuiPass();
    // Runs due delayed destructions.
    void ProcessEndOfFrame() {
        if (!pendingDestroys.empty())
            RunDueDestroys();
    }
    // Frees destroyed objects now; only safe outside any dispatch or routine step.
    void FreeDestroyed() {
        if (hasDestroyed)
            FreeDestroyedNow();
    }

private:
    friend class GameObject;
    friend class Component;
    void RegisterComponent(Component& component);
    void DestroyObjectTree(GameObject& root);
    // The object's own part of DestroyObjectTree, once its children are gone.
    void DestroyObjectAlone(GameObject& object);
    void DestroyComponent(Component& component);
    template <class Call>
    void Dispatch(const std::vector<Component*>& receivers, Call call);
    // A component has just been created (OnCreate ran): it waits for its OnStart.
    void QueueStart(Component& component);
    // The bodies of the end-of-frame phases, out of line: most frames have nothing for them.
    void RunDueDestroys();
    void FreeDestroyedNow();

    // The components of one type T in creation order, each with its address as a T. Searches by type go
    // through these lists instead of asking every component of the scene (thousands, most of them in
    // inactive level templates) whether it is a T; a list follows the scene by looking only at the
    // components registered since it was last used, and loses its destroyed ones when they are freed.
    struct TypeMatch {
        Component* component;
        void* typed;
    };
    struct TypeMatches {
        uint64_t scannedSerial = 0;  // every component up to this serial has been looked at
        std::vector<TypeMatch> matches;
    };
    template <class T>
    const std::vector<TypeMatch>& MatchesOf() const {
        TypeMatches& list = typeMatches[&typeid(T)];
        if (list.scannedSerial + 1 == nextSerial)
            return list.matches;
        for (auto at = FirstRegisteredAfter(list.scannedSerial); at != components.end(); ++at) {
            if (auto* typed = dynamic_cast<T*>(*at))
                list.matches.push_back({*at, typed});
        }
        list.scannedSerial = nextSerial - 1;
        return list.matches;
    }
    std::vector<Component*>::const_iterator FirstRegisteredAfter(uint64_t serial) const;
    static bool IsFound(const Component& component, bool includeInactive) {
        return component.Object::IsAlive() &&
               (includeInactive || component.GetGameObject().ActiveInHierarchy());
    }

    struct PendingDestroy {
        Handle<Object> target;
        int64_t dueTicks = 0;  // game clock ticks
    };

    Runtime& runtime;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> components;  // creation order; destroyed ones stay until compaction
    // The components whose type has its own code for a call (see ComponentCalls), in creation order.
    std::vector<Component*> physicsStepReceivers;
    std::vector<Component*> frameReceivers;
    std::vector<Component*> lateFrameReceivers;
    std::vector<Component*> guiPassReceivers;
    // Created components whose OnStart has not run, in creation order: most components of a scene sit in
    // inactive level templates and are never created, so the start calls need not look at them.
    std::vector<Component*> startQueue;
    uint64_t nextSerial = 1;
    std::vector<std::unique_ptr<Component>> destroyedComponents;  // removed alone, freed at end of frame
    std::vector<PendingDestroy> pendingDestroys;
    mutable std::unordered_map<const std::type_info*, TypeMatches> typeMatches;
    int32_t deferredCreation = 0;
    bool hasDestroyed = false;
};

}  // namespace engine
