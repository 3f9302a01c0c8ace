#pragma once
// Base of everything the scene owns (objects, transforms, components), and the non-owning handle the
// game holds them by. A handle reads as false once its target is unset or destroyed; that presence test
// is how every resumed routine and every scene reference checks that its target still exists.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The engine's per-object instance number: unique for the whole run, never reused.
    int32_t InstanceId() const { return instanceId; }
    // False from the moment the object is destroyed, even while its memory waits for a safe point.
    bool IsAlive() const;

    // Slot and generation of this object in the live-object table; handles copy these.
    uint32_t Slot() const { return slot; }
    uint32_t Generation() const { return generation; }

    // Looks a slot up; null when the generation no longer matches (destroyed or reused).
    static Object* Lookup(uint32_t slot, uint32_t generation);
    static size_t LiveCount();

protected:
    // Called by the scene when the object is destroyed: handles read false from here on.
    void MarkDestroyed();
    friend class Scene;

private:
    uint32_t slot = 0;
    uint32_t generation = 0;
    int32_t instanceId = 0;
};

// Non-owning reference to an Object of type T. Cheap to copy; never dangles.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) {
        Reset(other.Get());
    }

    void Reset(T* target = nullptr) {
        if (target != nullptr && target->IsAlive()) {
            slot = target->Slot();
            generation = target->Generation();
            pointer = target;
        } else {
            slot = 0;
            generation = 0;
            pointer = nullptr;
        }
    }

    // The target, or null when it is unset or destroyed.
    T* Get() const { return Object::Lookup(slot, generation) != nullptr ? pointer : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    uint32_t slot = 0;
    uint32_t generation = 0;
    T* pointer = nullptr;
};

// True when a possibly-null pointer names a live object: the presence test for raw pointers.
inline bool IsPresent(const Object* object) {
    return object != nullptr && object->IsAlive();
}
template <class T>
bool IsPresent(const Handle<T>& handle) {
    return static_cast<bool>(handle);
}

}  // namespace engine
