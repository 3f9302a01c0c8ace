/*
 * Carries a component through creation, activation and deactivation, and keeps the by-name tables
 * for its routines and operations. Activate and SetEnabled both lead to OnActivated, and
 * Deactivate and SetEnabled to OnDeactivated; they share isActivated, so the two callbacks
 * strictly alternate. Starting a routine looks up its entry, checks the owner, then hands the made
 * Routine to the runtime's scheduler, which is also asked to stop routines or report on them.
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

// Before OnCreate has run, or while the object is inactive, this only stores the flag, and a later
// Activate reads it. Disabling calls OnDeactivated but leaves routines running; only Deactivate
// and the stop calls end them.
void Component::SetEnabled(bool enabled) {
    if (isEnabled == enabled)
        return;
    isEnabled = enabled;
    if (owner == nullptr || !owner->ActiveInHierarchy() || !didCreate)
        return;
    if (enabled && !isActivated) {
        // Set before the callback, so that a SetEnabled call made inside OnActivated sees the new
        // state and the callbacks stay paired.
        isActivated = true;
        OnActivated();
    } else if (!enabled && isActivated) {
        isActivated = false;
        OnDeactivated();
    }
}

// Safe to call repeatedly: didCreate limits creation to one run and isActivated stops a second
// OnActivated. While the scene defers creation nothing is changed, so a later call still does the
// whole job. A disabled component gets OnCreate here too; only OnActivated waits for isEnabled.
void Component::Activate() {
    if (!IsAlive() || owner->GetScene().IsDeferringCreation())
        return;
    if (!didCreate) {
        didCreate = true;
        // Queued ahead of OnCreate, so components that OnCreate itself activates are queued after
        // this one.
        owner->GetScene().QueueStart(*this);
        OnCreate();
        // OnCreate may have destroyed this component or deactivated its object, and then
        // OnActivated must not follow.
        if (!IsAlive() || !owner->ActiveInHierarchy())
            return;
    }
    if (isEnabled && !isActivated) {
        isActivated = true;
        OnActivated();
    }
}

void Component::Deactivate() {
    if (isActivated) {
        isActivated = false;
        OnDeactivated();
    }
    // Outside the test above because a disabled component is no longer activated but can still
    // have routines running.
    StopAllRoutines();
}

// The whole entry is replaced, including the form that takes a number: after registering a name
// with a number and then without, only the plain form is left.
void Component::RegisterRoutine(std::string name, std::function<Routine()> start) {
    routines.insert_or_assign(std::move(name), NamedRoutine{std::move(start), {}});
}

void Component::RegisterRoutine(std::string name, std::function<Routine(float)> start) {
    routines.insert_or_assign(std::move(name), NamedRoutine{{}, std::move(start)});
}

void Component::StoreOperation(std::string name, ArgumentKind kind,
                               std::function<void(const EventArgument&)> call) {
    operations.insert_or_assign(std::move(name), NamedOperation{kind, std::move(call)});
}

// The pointer leads into the map's own entry, and is null for an unknown name. Adding other names
// leaves it valid, but registering the same name again overwrites what it points to.
const Component::NamedRoutine* Component::FindRoutine(std::string_view name) const {
    auto found = routines.find(name);
    return found == routines.end() ? nullptr : &found->second;
}

const Component::NamedOperation* Component::FindOperation(std::string_view name) const {
    auto found = operations.find(name);
    return found == operations.end() ? nullptr : &found->second;
}

// Both named forms end here. The owner and activity checks come before start() is called, so a
// refused start never runs the registered function. A missing owner or a destroyed component gives
// an empty handle without an error line.
RoutineHandle Component::StartRegistered(std::string_view name, const std::function<Routine()>& start) {
    if (owner == nullptr || !IsAlive())
        return {};
    if (!owner->ActiveInHierarchy()) {
        Log::Error("Routine '" + std::string(name) + "' couldn't be started because '" + owner->Name() +
                   "' is inactive");
        return {};
    }
    return GetRuntime().Routines().Start(this, name, start());
}

RoutineHandle Component::StartRoutine(std::string_view name) {
    const NamedRoutine* routine = FindRoutine(name);
    if (routine == nullptr || !routine->start) {
        // A routine registered only with a number can be started without one and gets 0. The
        // reverse is refused: passing a number to a plain routine logs an error.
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
    // Binds the number so that StartRegistered can treat both forms alike.
    return StartRegistered(name, [&start, argument] { return start(argument); });
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    if (owner == nullptr || !IsAlive())
        return {};
    if (!owner->ActiveInHierarchy()) {
        Log::Error("Routine '" + name + "' couldn't be started because '" + owner->Name() + "' is inactive");
        return {};
    }
    return GetRuntime().Routines().Start(this, name, std::move(routine));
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

std::optional<ArgumentKind> Component::OperationArgumentKind(std::string_view name) const {
    const NamedOperation* operation = FindOperation(name);
    if (operation == nullptr)
        return std::nullopt;
    return operation->kind;
}

bool Component::InvokeOperation(std::string_view name, const EventArgument& argument) {
    const NamedOperation* operation = FindOperation(name);
    if (operation == nullptr) {
        Log::Error("Operation '" + std::string(name) + "' is not registered on " + std::string(TypeName()));
        return false;
    }
    // Kinds must match exactly, with no conversion between them. An operation of kind None skips
    // the test and takes whatever argument comes.
    if (operation->kind != ArgumentKind::None && operation->kind != KindOf(argument)) {
        Log::Error("Operation '" + std::string(name) + "' of " + std::string(TypeName()) + " takes " +
                   std::string(DescribeArgumentKind(operation->kind)) + ", got " +
                   std::string(DescribeArgumentKind(KindOf(argument))));
        return false;
    }
    // A copy: the operation may register names on this component, replacing the entry while it runs.
    const auto call = operation->call;
    call(argument);
    return true;
}

}  // namespace engine
