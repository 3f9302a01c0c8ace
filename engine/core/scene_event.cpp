/*
 * Checks and raises events whose receivers are bound by name. ProblemWith decides whether a call
 * fits, and AddCall stores only calls that pass it. Invoke looks the target and component up again
 * at each raise, so a binding whose receiver has since gone is skipped without an error.
 */
#include "engine/core/scene_event.h"

#include "engine/core/log.h"

namespace engine {

std::string SceneEvent::ProblemWith(const SceneEventCall& call) const {
    GameObject* object = call.target.Get();
    if (object == nullptr)
        return "the call has no target object";
    const Component* receiver = object->GetComponentByTypeName(call.component);
    if (receiver == nullptr)
        return "object '" + object->Path() + "' has no " + call.component;
    const std::optional<ArgumentKind> takes = receiver->OperationArgumentKind(call.operation);
    if (!takes)
        return call.component + " has no operation '" + call.operation + "'";
    const std::string operation = "operation '" + call.operation + "' of " + call.component;
    const ArgumentKind authored = KindOf(call.argument);
    // An authored argument replaces the raised value, so it is matched against the operation alone
    // and raisedKind plays no part.
    if (authored != ArgumentKind::None) {
        if (*takes == ArgumentKind::None)
            return operation + " takes no argument, got " + std::string(DescribeArgumentKind(authored));
        // Tested before the kinds are compared, since an operation that takes a pointer record
        // would otherwise accept an authored one.
        if (authored == ArgumentKind::PointerEvent)
            return operation + ": a pointer record cannot be authored, only handed on by the event";
        if (authored != *takes) {
            return operation + " takes " + std::string(DescribeArgumentKind(*takes)) + ", got " +
                   std::string(DescribeArgumentKind(authored));
        }
        return {};
    }
    // With nothing authored, the raised value is passed on: an event raising None cannot feed an
    // operation taking a number, while an operation taking None fits every event.
    if (*takes != ArgumentKind::None && *takes != raisedKind) {
        std::string problem = operation + " takes " + std::string(DescribeArgumentKind(*takes)) +
                              " and this event hands " + std::string(DescribeArgumentKind(raisedKind));
        // No such hint for a pointer record, because authoring one is refused above.
        if (*takes != ArgumentKind::PointerEvent)
            problem += ": give the call an \"argument\"";
        return problem;
    }
    return {};
}

bool SceneEvent::AddCall(SceneEventCall call) {
    const std::string problem = ProblemWith(call);
    if (!problem.empty()) {
        Log::Error("Cannot bind " + call.component + "." + call.operation + " to a scene event: " + problem);
        return false;
    }
    calls.push_back(std::move(call));
    return true;
}

bool SceneEvent::AcceptsListener(ArgumentKind kind) const {
    if (kind == ArgumentKind::None || kind == raisedKind)
        return true;
    Log::Error("A listener taking " + std::string(DescribeArgumentKind(kind)) +
               " cannot listen to a scene event that hands " + std::string(DescribeArgumentKind(raisedKind)));
    return false;
}

void SceneEvent::Invoke(const EventArgument& argument) const {
    // The default argument is of kind None, so a bare Invoke() only suits an event that raises
    // nothing.
    if (KindOf(argument) != raisedKind) {
        Log::Error("A scene event that hands " + std::string(DescribeArgumentKind(raisedKind)) +
                   " was raised with " + std::string(DescribeArgumentKind(KindOf(argument))));
        return;
    }
    // Copies first: a call may rebind this event or destroy its owner while it runs.
    const std::weak_ptr<bool> alive = lifetime;
    const std::vector<SceneEventCall> snapshot = calls;
    for (const SceneEventCall& bound : snapshot) {
        GameObject* target = bound.target.Get();
        if (target == nullptr)
            continue;
        // Resolved just before its own call, because an earlier call in this loop may have removed
        // the component.
        Component* component = target->GetComponentByTypeName(bound.component);
        if (component == nullptr)
            continue;
        const bool isAuthored = KindOf(bound.argument) != ArgumentKind::None;
        component->InvokeOperation(bound.operation, isAuthored ? bound.argument : argument);
        // Once the event is gone, only locals such as the snapshot may be touched; going on would
        // reach the listeners member of a dead object.
        if (alive.expired())
            return;
    }
    listeners.Invoke(argument);
}

}  // namespace engine
