#pragma once
// An event bound in the scene file: a list of calls, each naming a target object, a component type on
// it and an operation that component registered, plus code-side listeners added and removed by token.
// Buttons, sliders and panels raise them. Each event says what it hands out when raised (nothing, a
// number, a position, a pointer record ...); a bound call passes that value on to an operation taking
// it, or hands its own argument authored in the file.
//
// Call-order rules: the bound calls run first, in file order, then the listeners in the order they were
// added. A listener removed while the event runs is not called any more; one added while it runs is first
// called by the next Invoke. A call may destroy the event's owner; whatever would follow is then skipped.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event_argument.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"

namespace engine {

struct SceneEventCall {
    Handle<GameObject> target;
    std::string component;  // type name, as in scene files
    std::string operation;
    // Authored with the call and handed to the operation every time; nothing (the monostate) hands the
    // value the event is raised with.
    EventArgument argument;
};

class SceneEvent {
public:
    // `raised`: what Invoke hands out; bound operations and listeners taking a value need that kind.
    explicit SceneEvent(ArgumentKind raised = ArgumentKind::None) : raisedKind(raised) {}

    ArgumentKind RaisedKind() const { return raisedKind; }

    // Why this event cannot make `call` (no such target, component or operation, or an argument that
    // does not fit the operation); empty when it can.
    std::string ProblemWith(const SceneEventCall& call) const;
    // Adds a call made in code; false (with an error line) when ProblemWith finds one.
    bool AddCall(SceneEventCall call);
    std::vector<SceneEventCall>& Calls() { return calls; }
    const std::vector<SceneEventCall>& Calls() const { return calls; }

    // A listener takes nothing, or the kind the event is raised with; another kind is refused with an
    // error line and an unset token.
    template <class F>
    ListenerToken AddListener(F listener) {
        const ArgumentKind kind = detail::KindOfParameter<detail::ParameterOf<F>>();
        if (!AcceptsListener(kind))
            return {};
        return listeners.Add(detail::EraseParameter(std::move(listener)));
    }
    // False when the token is not (or no longer) one of this event's listeners.
    bool RemoveListener(ListenerToken token) { return listeners.Remove(token); }
    void RemoveAllListeners() { listeners.RemoveAll(); }
    bool HasListener(ListenerToken token) const { return listeners.Has(token); }
    size_t ListenerCount() const { return listeners.ListenerCount(); }

    // Calls every bound operation whose target still exists, then the listeners. `argument` must be of
    // the raised kind: anything else calls nobody and says so in an error line.
    void Invoke(const EventArgument& argument = {}) const;

private:
    bool AcceptsListener(ArgumentKind kind) const;

    ArgumentKind raisedKind = ArgumentKind::None;
    std::vector<SceneEventCall> calls;
    Signal<const EventArgument&> listeners;
    // Expires with the event, so an Invoke whose call destroyed the owner stops before the listeners.
    std::shared_ptr<bool> lifetime = std::make_shared<bool>(true);
};

}  // namespace engine
