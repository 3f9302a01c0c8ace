#pragma once
// Makes a runtime current for a block and puts the previous one back after it, the way an immediate-mode
// GUI switches contexts. The current runtime is the one whose clocks, random generator and live-object
// table the static facades (Time, Random, Object::Lookup, Runtime::Current) read and new objects go to.
//
// Every entry point of a runtime (Frame, LoadScene, Instantiate, Clone, its destructor) and of its scene
// (creating, registering and destroying objects) opens a scope of its own, so two runtimes driven in turns
// never see each other's state. Between those calls the newest runtime still alive is current; code that
// reads the facades for another one, or adds components to another one's objects, opens a scope for it.
// Scopes nest; a scope whose previous runtime died meanwhile falls back to the newest one alive.

namespace engine {

class Runtime;
namespace detail {
struct RuntimeContext;
}

class RuntimeScope {
public:
    explicit RuntimeScope(Runtime& runtime);
    ~RuntimeScope();
    RuntimeScope(const RuntimeScope&) = delete;
    RuntimeScope& operator=(const RuntimeScope&) = delete;

private:
    detail::RuntimeContext* previous = nullptr;
};

}  // namespace engine
