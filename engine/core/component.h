#pragma once
// Base of every behaviour attached to a scene object. The engine calls the lifecycle operations below in
// the frame order of the runtime; a component registers its routines and scene-callable operations by
// name in its constructor, and lists its fields once in Reflect.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class FieldVisitor;
class GameObject;
class Runtime;
class Scene;
class Transform;

// Gives a component type its name (the name scene files use) in one line.
#define ENGINE_COMPONENT(TypeNameLiteral)                               \
public:                                                                 \
    static constexpr std::string_view StaticTypeName = TypeNameLiteral; \
    std::string_view TypeName() const override {                        \
        return StaticTypeName;                                          \
    }

// Gives an abstract base of components a name for messages and references (`Handle<Renderer>` fields),
// without making it a type that scene files can create.
#define ENGINE_COMPONENT_BASE(TypeNameLiteral) \
public:                                        \
    static constexpr std::string_view StaticTypeName = TypeNameLiteral;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    virtual std::string_view TypeName() const = 0;
    // Lists every authored field once: scene files, cloning and the inspector all go through it.
    virtual void Reflect(FieldVisitor& /*visitor*/) {}

    GameObject& GetGameObject() const { return *owner; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    Runtime& GetRuntime() const;
    const std::string& Name() const;

    bool Enabled() const { return isEnabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // --- Lifecycle; every call is skipped while the component is inactive or disabled. ---
    // When created: once, when the object is first active after the component was added.
    virtual void OnCreate() {}
    // Before its first frame: once, at the start of the first frame the component is active.
    virtual void OnStart() {}
    // Once per fixed physics step, before the world steps.
    virtual void OnPhysicsStep() {}
    // Once per frame.
    virtual void OnFrame() {}
    // Once per frame, after every OnFrame, routine and animation.
    virtual void OnLateFrame() {}
    // A trigger contact began; `otherCollider` is the other side's collider component.
    virtual void OnTriggerContact(Component& /*otherCollider*/) {}
    // The immediate-mode GUI pass of a windowed frame.
    virtual void OnGuiPass() {}
    // The component became active and enabled / stopped being so.
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    // The component (or its object) is being destroyed; handles to it already read false.
    virtual void OnDestroyed() {}

    // --- Timed routines, by name. ---
    // Runs the first step inside this call. Starting a running name starts a second instance. On an
    // inactive object nothing starts and an error line says so.
    RoutineHandle StartRoutine(std::string_view name);
    RoutineHandle StartRoutine(std::string_view name, float argument);
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    // Stops every instance of the name on this component.
    void StopRoutine(std::string_view name);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;

    // --- Operations that scene-bound events may call. ---
    bool HasOperation(std::string_view name) const;
    // False (with an error line) when the name is not registered.
    bool InvokeOperation(std::string_view name);
    bool InvokeOperation(std::string_view name, float argument);

protected:
    void RegisterRoutine(std::string name, std::function<Routine()> start);
    void RegisterRoutine(std::string name, std::function<Routine(float)> start);
    void RegisterOperation(std::string name, std::function<void()> operation);
    void RegisterOperation(std::string name, std::function<void(float)> operation);

private:
    friend class GameObject;
    friend class Scene;

    struct NamedRoutine {
        std::string name;
        std::function<Routine()> start;
        std::function<Routine(float)> startWithArgument;
    };
    struct NamedOperation {
        std::string name;
        std::function<void()> call;
        std::function<void(float)> callWithArgument;
    };
    const NamedRoutine* FindRoutine(std::string_view name) const;
    const NamedOperation* FindOperation(std::string_view name) const;
    RoutineHandle StartRegistered(std::string_view name, const std::function<Routine()>& start);
    // Activity changes, driven by the object and the scene.
    void Activate();
    void Deactivate();

    GameObject* owner = nullptr;
    bool isEnabled = true;
    bool didCreate = false;
    bool didStart = false;
    bool isActivated = false;  // OnActivated was the last of the pair called
    std::vector<NamedRoutine> routines;
    std::vector<NamedOperation> operations;
};

}  // namespace engine
