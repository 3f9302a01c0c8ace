#pragma once
// Base of every behaviour attached to a scene object. The engine calls the lifecycle operations below in
// the frame order of the runtime; a component registers its routines and scene-callable operations by
// name in its constructor, and lists its fields once in Reflect.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/event_argument.h"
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

// The per-step and per-frame calls a component type has its own code for. The scene sends these calls only
// to the components that may do something with them: the few that do are kept in one list per call.
enum ComponentCalls : uint8_t {
    kCallsPhysicsStep = 1,
    kCallsFrame = 2,
    kCallsLateFrame = 4,
    kCallsGuiPass = 8,
    kCallsAll = 15,
};

class Component;

// Worked out from the type: a call that T does not override is Component's empty one. Where the name can't
// be taken from outside (an override T made private, an overload) the call is kept, to be safe.
template <class T>
constexpr uint8_t CallsOf() {
    using Empty = void (Component::*)();
    uint8_t calls = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnPhysicsStep), Empty>; })
        calls |= kCallsPhysicsStep;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnFrame), Empty>; })
        calls |= kCallsFrame;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnLateFrame), Empty>; })
        calls |= kCallsLateFrame;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnGuiPass), Empty>; })
        calls |= kCallsGuiPass;
    return calls;
}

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
    // What the operation takes; none when the name is not registered.
    std::optional<ArgumentKind> OperationArgumentKind(std::string_view name) const;
    // An operation that takes nothing ignores `argument`; one that takes a value needs an argument of its
    // kind. False (with an error line) when the name is not registered or the argument does not fit.
    bool InvokeOperation(std::string_view name, const EventArgument& argument = {});

protected:
    // A name names one routine and one operation per component: registering it again replaces the earlier
    // entry, so a derived class that registers a base's name in its constructor (after the base's) wins,
    // also for calls the base makes by that name.
    void RegisterRoutine(std::string name, std::function<Routine()> start);
    void RegisterRoutine(std::string name, std::function<Routine(float)> start);
    // Binds a member routine by pointer, named once where the class declares the name:
    //   RegisterRoutine(kMovementRoutine, &BaseCharacter::MovementRoutine);
    // The call goes through `this`, so a virtual routine reaches the override of the derived class.
    template <class C>
    void RegisterRoutine(std::string_view name, Routine (C::*routine)()) {
        C* self = static_cast<C*>(this);
        RegisterRoutine(std::string(name),
                        std::function<Routine()>([self, routine] { return (self->*routine)(); }));
    }
    template <class C>
    void RegisterRoutine(std::string_view name, Routine (C::*routine)(float)) {
        C* self = static_cast<C*>(this);
        RegisterRoutine(std::string(name), std::function<Routine(float)>([self, routine](float argument) {
                            return (self->*routine)(argument);
                        }));
    }
    // `operation` takes nothing or one parameter of a kind listed in event_argument.h.
    template <class F>
    void RegisterOperation(std::string name, F operation) {
        StoreOperation(std::move(name), detail::KindOfParameter<detail::ParameterOf<F>>(),
                       detail::EraseParameter(std::move(operation)));
    }

private:
    friend class ComponentRegistry;
    friend class GameObject;
    friend class Scene;

    struct NamedRoutine {
        std::function<Routine()> start;
        std::function<Routine(float)> startWithArgument;
    };
    struct NamedOperation {
        ArgumentKind kind = ArgumentKind::None;
        std::function<void(const EventArgument&)> call;
    };
    void StoreOperation(std::string name, ArgumentKind kind, std::function<void(const EventArgument&)> call);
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
    // Made by a path that does not know the type (a factory given as a function): every call is sent.
    uint8_t calls = kCallsAll;
    // The order the scene registered it in; the scene's calls go in this order.
    uint64_t serial = 0;
    std::map<std::string, NamedRoutine, std::less<>> routines;
    std::map<std::string, NamedOperation, std::less<>> operations;
};

}  // namespace engine
