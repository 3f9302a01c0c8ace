/*
 * Runs an event's bound calls in order and then its plain listeners; both Invoke overloads share
 * InvokeAll and differ only in the operation call they pass to it.
 */
#include "engine/core/scene_event.h"

namespace engine {
namespace {

// Copies first: a call may rebind this event (or destroy its owner) while it runs.
template <class Call>
void InvokeAll(const std::vector<SceneEventCall>& calls, const std::vector<std::function<void()>>& listeners,
               Call call) {
    const std::vector<SceneEventCall> snapshot = calls;
    const auto listenerSnapshot = listeners;
    for (const SceneEventCall& bound : snapshot) {
        // Resolved at call time, so a target destroyed by an earlier call is skipped.
        GameObject* target = bound.target.Get();
        if (target == nullptr)
            continue;
        if (Component* component = target->GetComponentByTypeName(bound.component))
            call(*component, bound.operation);
    }
    for (const auto& listener : listenerSnapshot)
        listener();
}

}  // namespace

void SceneEvent::Invoke() const {
    InvokeAll(calls, listeners, [](Component& component, const std::string& operation) {
        component.InvokeOperation(operation);
    });
}

// The argument reaches only the bound calls; listeners are called without it.
void SceneEvent::Invoke(float argument) const {
    InvokeAll(calls, listeners, [argument](Component& component, const std::string& operation) {
        component.InvokeOperation(operation, argument);
    });
}

}  // namespace engine
