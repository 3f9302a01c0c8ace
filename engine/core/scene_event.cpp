#include "engine/core/scene_event.h"

namespace engine {

void SceneEvent::Invoke() const {
    // Copies: a call may rebind this event (or destroy its owner) while it runs.
    const std::vector<SceneEventCall> snapshot = calls;
    const auto listenerSnapshot = listeners;
    for (const SceneEventCall& call : snapshot) {
        GameObject* target = call.target.Get();
        if (target == nullptr) continue;
        if (Component* component = target->GetComponentByTypeName(call.component)) {
            component->InvokeOperation(call.operation);
        }
    }
    for (const auto& listener : listenerSnapshot) listener();
}

void SceneEvent::Invoke(float argument) const {
    const std::vector<SceneEventCall> snapshot = calls;
    const auto listenerSnapshot = listeners;
    for (const SceneEventCall& call : snapshot) {
        GameObject* target = call.target.Get();
        if (target == nullptr) continue;
        if (Component* component = target->GetComponentByTypeName(call.component)) {
            component->InvokeOperation(call.operation, argument);
        }
    }
    for (const auto& listener : listenerSnapshot) listener();
}

}  // namespace engine
