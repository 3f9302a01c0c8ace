/*
 * Drives a component through creation, activation and deactivation, and lets it start routines and
 * call operations by name. Enabling and the owner's activity meet in two flags: one makes creation
 * happen once, the other pairs each activation with one deactivation. Routines are handed to the
 * runtime's scheduler under this component, which is how they are later found and stopped by name
 * or all together.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

Transform& Component::GetTransform() const {
    return owner->GetTransform();
}
Scene& Component::GetScene() const {
    return owner->GetScene();
}
Runtime& Component::GetRuntime() const {
    return owner->GetScene().GetRuntime();
}
const std::string& Component::Name() const {
    return owner->Name();
}

bool Component::IsActiveAndEnabled() const {
    return isEnabled && owner != nullptr && owner->ActiveInHierarchy() && IsAlive();
}

void Component::SetEnabled(bool enabled) {
    if (isEnabled == enabled)
        return;
    isEnabled = enabled;
    // Before creation, or while the owner is inactive, only the flag changes; Activate reads it
    // later.
    if (owner == nullptr || !owner->ActiveInHierarchy() || !didCreate)
        return;
    if (enabled && !isActivated) {
        // The flag flips before the callback, so a nested SetEnabled call inside it sees the new
        // state.
        isActivated = true;
        OnActivated();
    } else if (!enabled && isActivated) {
        isActivated = false;
        OnDeactivated();
    }
}

void Component::Activate() {
    // Nothing is marked while the scene defers creation, so a later call still runs OnCreate.
    if (!IsAlive() || owner->GetScene().IsDeferringCreation())
        return;
    if (!didCreate) {
        didCreate = true;
        OnCreate();
        // OnCreate may have ended this component or deactivated its owner, in which case
        // activation must not follow.
        if (!IsAlive() || !owner->ActiveInHierarchy())
            return;
    }
    // OnCreate may also have toggled the component and activated it already; the check prevents a
    // second OnActivated. A disabled component is created but not activated.
    if (isEnabled && !isActivated) {
        isActivated = true;
        OnActivated();
    }
}

// Creation is not undone, so the next Activate skips OnCreate. Routines are stopped even if the
// component was disabled and has no activation to end, whereas SetEnabled makes no such call.
void Component::Deactivate() {
    if (isActivated) {
        isActivated = false;
        OnDeactivated();
    }
    StopAllRoutines();
}

void Component::RegisterRoutine(std::string name, std::function<Routine()> start) {
    // One of the two callables stays empty, and that tells the lookups which form was registered.
    routines.push_back({std::move(name), std::move(start), {}});
}

void Component::RegisterRoutine(std::string name, std::function<Routine(float)> start) {
    routines.push_back({std::move(name), {}, std::move(start)});
}

void Component::RegisterOperation(std::string name, std::function<void()> operation) {
    operations.push_back({std::move(name), std::move(operation), {}});
}

void Component::RegisterOperation(std::string name, std::function<void(float)> operation) {
    operations.push_back({std::move(name), {}, std::move(operation)});
}

// With duplicate names the first registered wins, even if only a later one has the form the caller
// wants.
const Component::NamedRoutine* Component::FindRoutine(std::string_view name) const {
    for (const NamedRoutine& routine : routines) {
        if (routine.name == name)
            return &routine;
    }
    return nullptr;
}

const Component::NamedOperation* Component::FindOperation(std::string_view name) const {
    for (const NamedOperation& operation : operations) {
        if (operation.name == name)
            return &operation;
    }
    return nullptr;
}

RoutineHandle Component::StartRegistered(std::string_view name, const std::function<Routine()>& start) {
    if (owner == nullptr || !IsAlive())
        return {};
    if (!owner->ActiveInHierarchy()) {
        Log::Error("Routine '" + std::string(name) + "' couldn't be started because '" + owner->Name() +
                   "' is inactive");
        return {};
    }
    // The routine object is made only here, after the checks, so a refused start never calls the
    // factory.
    return GetRuntime().Routines().Start(this, std::string(name), start());
}

RoutineHandle Component::StartRoutine(std::string_view name) {
    const NamedRoutine* routine = FindRoutine(name);
    if (routine == nullptr || !routine->start) {
        // A routine registered with a number can be started without one and gets 0. The reverse
        // does not hold: the overload with an argument refuses a routine that takes none.
        if (routine != nullptr && routine->startWithArgument) {
            return StartRoutine(name, 0.0f);
        }
        Log::Error("Routine '" + std::string(name) + "' is not registered on " + std::string(TypeName()));
        return {};
    }
    return StartRegistered(name, routine->start);
}

RoutineHandle Component::StartRoutine(std::string_view name, float argument) {
    const NamedRoutine* routine = FindRoutine(name);
    if (routine == nullptr || !routine->startWithArgument) {
        Log::Error("Routine '" + std::string(name) + "' taking a number is not registered on " +
                   std::string(TypeName()));
        return {};
    }
    const auto& start = routine->startWithArgument;
    // Capturing by reference works because StartRegistered calls the lambda before it returns and
    // does not keep it.
    return StartRegistered(name, [&start, argument] { return start(argument); });
}

// The caller has already built the routine here, so a refused start discards it and returns an
// empty handle.
RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    if (owner == nullptr || !IsAlive())
        return {};
    if (!owner->ActiveInHierarchy()) {
        Log::Error("Routine '" + name + "' couldn't be started because '" + owner->Name() + "' is inactive");
        return {};
    }
    return GetRuntime().Routines().Start(this, std::move(name), std::move(routine));
}

void Component::StopRoutine(std::string_view name) {
    if (owner != nullptr)
        GetRuntime().Routines().StopNamed(this, name);
}

void Component::StopRoutine(const RoutineHandle& routine) {
    if (owner != nullptr)
        GetRuntime().Routines().Stop(routine);
}

void Component::StopAllRoutines() {
    if (owner != nullptr)
        GetRuntime().Routines().StopAllOf(this);
}

bool Component::IsRoutineRunning(std::string_view name) const {
    return owner != nullptr && GetRuntime().Routines().IsRunning(this, name);
}

bool Component::HasOperation(std::string_view name) const {
    return FindOperation(name) != nullptr;
}

bool Component::InvokeOperation(std::string_view name) {
    const NamedOperation* operation = FindOperation(name);
    if (operation == nullptr) {
        Log::Error("Operation '" + std::string(name) + "' is not registered on " + std::string(TypeName()));
        return false;
    }
    if (operation->call) {
        operation->call();
    } else {
        operation->callWithArgument(0.0f);
    }
    return true;
}

bool Component::InvokeOperation(std::string_view name, float argument) {
    const NamedOperation* operation = FindOperation(name);
    if (operation == nullptr) {
        Log::Error("Operation '" + std::string(name) + "' is not registered on " + std::string(TypeName()));
        return false;
    }
    // An operation that takes no number is still called and the argument is dropped, unlike
    // StartRoutine, which logs an error.
    if (operation->callWithArgument) {
        operation->callWithArgument(argument);
    } else {
        operation->call();
    }
    return true;
}

}  // namespace engine
