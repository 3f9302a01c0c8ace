#pragma once

#include <concepts>
#include <cstring>
#include <type_traits>

namespace CoreExtensions {

// A parameterless callback that remembers which function it calls on which object, so that two listeners can
// be compared: they are equal when they call the same function on the same target. This is what lets the
// event bus detach a listener that the caller rebuilds from the same object and method. A listener does not
// own its target; the target must outlive every list the listener is attached to.
class Listener {
public:
    // Calls nothing; the bus ignores an empty listener when it is attached.
    Listener() = default;

    static Listener FromFunction(void (*function)()) {
        Listener listener;
        if (function != nullptr) {
            listener.kind = &functionKind;
            std::memcpy(listener.callee, &function, sizeof(function));
        }
        return listener;
    }

    // The target is kept as a C*, so the same object reached through a derived or a base reference gives
    // equal listeners for the same method.
    template <typename T, typename C>
    requires std::derived_from<T, C>
    static Listener FromMethod(T& target, void (C::*method)()) {
        static_assert(!std::is_const_v<T>, "a const target needs a const method");
        return Bind<C>(static_cast<C*>(&target), method);
    }

    template <typename T, typename C>
    requires std::derived_from<T, C>
    static Listener FromMethod(const T& target, void (C::*method)() const) {
        return Bind<const C>(static_cast<const C*>(&target), method);
    }

    // An object with a single call operator, such as a named lambda; the object itself is the target. Taking
    // an lvalue only keeps temporaries, which would dangle, out of the bus.
    template <typename F>
    static Listener FromCallable(F& callable) {
        return FromMethod(callable, &std::remove_const_t<F>::operator());
    }

    bool IsEmpty() const { return kind == nullptr; }

    void operator()() const {
        if (kind != nullptr) {
            kind->call(*this);
        }
    }

    friend bool operator==(const Listener& a, const Listener& b) {
        return a.kind == b.kind && a.target == b.target && (a.kind == nullptr || a.kind->hasSameCallee(a, b));
    }

private:
    // One instance per kind of callee (free function, or a method type of a class); the address of the
    // instance tells the kinds apart, and its operations know how to read the callee back out of the raw
    // storage.
    struct Kind {
        void (*call)(const Listener& listener);
        bool (*hasSameCallee)(const Listener& a, const Listener& b);
    };

    template <typename Callee>
    static Callee ReadCallee(const Listener& listener) {
        Callee callee;
        std::memcpy(&callee, listener.callee, sizeof(Callee));
        return callee;
    }

    template <typename Callee>
    static bool HasSameCallee(const Listener& a, const Listener& b) {
        return ReadCallee<Callee>(a) == ReadCallee<Callee>(b);
    }

    static void CallFunction(const Listener& listener) { ReadCallee<void (*)()>(listener)(); }

    template <typename Target, typename Method>
    static void CallMethod(const Listener& listener) {
        (static_cast<Target*>(listener.target)->*ReadCallee<Method>(listener))();
    }

    static constexpr Kind functionKind{&CallFunction, &HasSameCallee<void (*)()>};

    template <typename Target, typename Method>
    static constexpr Kind methodKind{&CallMethod<Target, Method>, &HasSameCallee<Method>};

    template <typename Target, typename Method>
    static Listener Bind(Target* target, Method method) {
        static_assert(sizeof(Method) <= sizeof(Listener::callee), "a method pointer must fit the storage");
        Listener listener;
        if (target != nullptr && method != nullptr) {
            listener.kind = &methodKind<Target, Method>;
            // The storage is untyped; const is dropped here and restored by CallMethod<const C, ...>.
            listener.target = const_cast<std::remove_const_t<Target>*>(target);
            std::memcpy(listener.callee, &method, sizeof(method));
        }
        return listener;
    }

    const Kind* kind = nullptr;
    void* target = nullptr;
    // Room for a pointer to a method: two words on the ABIs the game ships on.
    alignas(void*) unsigned char callee[2 * sizeof(void*)]{};
};

}  // namespace CoreExtensions
