#pragma once
// An event bound in the scene file: a list of calls, each naming a target object, a component type on
// it and an operation that component registered. Buttons, sliders and panels raise them.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {

struct SceneEventCall {
    Handle<GameObject> target;
    std::string component;  // type name, as in scene files
    std::string operation;
};

class SceneEvent {
public:
    void AddCall(SceneEventCall call) { calls.push_back(std::move(call)); }
    // Code-side listeners run after the scene-bound calls.
    void AddListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    // Calls every bound operation whose target still exists, then the code-side listeners.
    void Invoke() const;
    // The same, handing `argument` to operations that take a number.
    void Invoke(float argument) const;

    std::vector<SceneEventCall>& Calls() { return calls; }
    const std::vector<SceneEventCall>& Calls() const { return calls; }
    size_t ListenerCount() const { return listeners.size(); }

private:
    std::vector<SceneEventCall> calls;
    std::vector<std::function<void()>> listeners;
};

}  // namespace engine
