#pragma once
// Base of everything the scene owns (objects, transforms, components), and the non-owning handle the
// game holds them by. A handle reads as false once its target is unset or destroyed; that presence test
// is how every resumed routine and every scene reference checks that its target still exists.
//
// An object is entered in the live-object table of the runtime current when it is made (see RuntimeScope).
// Objects made while no runtime is current (a material or a lone object in a test, a resource loaded
// before the game starts) go to the process's own table: they work as any other and a handle to them
// resolves under every runtime. A handle resolves against the table its target was made in, so a handle
// taken in one runtime reads the same while another is current, and after its runtime is gone it reads
// false.
//
// There is no presence test for a raw pointer: once a destroyed object's memory is freed (at the end of the
// frame it was destroyed in) the pointer cannot be asked anything. Keep what may be destroyed by a Handle.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

namespace detail {
class ObjectTable;
// The cell every unset handle reads: 0, which no live object's generation ever is.
inline constexpr uint32_t kUnsetGeneration = 0;
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The engine's per-object instance number: unique in the process, never reused, increasing in the order
    // objects are made (so it orders a runtime's objects the same whatever other runtimes do).
    int32_t InstanceId() const { return instanceId; }
    // False from the moment the object is destroyed, even while its memory waits for a safe point.
    bool IsAlive() const { return *generationCell == generation; }

    // Slot and generation of this object in its live-object table.
    uint32_t Slot() const { return slot; }
    uint32_t Generation() const { return generation; }

    // Looks a slot up in the current runtime's table (the process's when none is current); null when the
    // generation no longer matches (destroyed or reused).
    static Object* Lookup(uint32_t slot, uint32_t generation);
    // Live objects in the current runtime's table (the process's when none is current).
    static size_t LiveCount();

protected:
    // Called by the scene when the object is destroyed: handles read false from here on.
    void MarkDestroyed();
    friend class Scene;

private:
    template <class T>
    friend class Handle;

    detail::ObjectTable* table = nullptr;
    const uint32_t* generationCell = &detail::kUnsetGeneration;
    uint32_t slot = 0;
    uint32_t generation = 0;
    int32_t instanceId = 0;
};

// Non-owning reference to an Object of type T. Cheap to copy; never dangles. Made from a raw pointer, it
// asks the pointer once whether its object is alive, so the pointer's memory must still be there.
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
        const Object* object = target;
        if (object != nullptr && object->IsAlive()) {
            generationCell = object->generationCell;
            generation = object->generation;
            pointer = target;
        } else {
            generationCell = &detail::kUnsetGeneration;
            generation = 0;
            pointer = nullptr;
        }
    }

    // The target, or null when it is unset or destroyed. Unset handles match the unset cell and give their
    // null pointer, so there is no branch on being set.
    T* Get() const { return *generationCell == generation ? pointer : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    const uint32_t* generationCell = &detail::kUnsetGeneration;
    uint32_t generation = 0;
    T* pointer = nullptr;
};

template <class T>
bool IsPresent(const Handle<T>& handle) {
    return static_cast<bool>(handle);
}

}  // namespace engine
