#pragma once
// A pool's record of one clone: which pool owns it, and the two notifications raised when it is handed
// out and when it goes back. Callers hold it by shared pointer, so a record stays readable even after a
// shrink step has destroyed its clone.

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/transform.h"

namespace CoreExtensions {

class PoolableObject {
public:
    explicit PoolableObject(engine::GameObject* clone) : clone(clone) {}
    PoolableObject(const PoolableObject&) = delete;
    PoolableObject& operator=(const PoolableObject&) = delete;

    // Raised when the object goes back into its pool.
    engine::SimpleEvent OnReleasedEvent;
    // Raised each time the object is handed out, also when a full pool takes it from its last user.
    engine::SimpleEvent OnUseEvent;

    // Binds the record to its pool, once; a second call logs an error and changes nothing.
    void Init(std::string newPoolId);
    void OnUse() { OnUseEvent.Invoke(); }
    void OnReleased() { OnReleasedEvent.Invoke(); }

    // The Id of the owning pool; empty until Init.
    const std::string& PoolId() const { return poolId; }
    bool IsInitialized() const { return isInitialized; }
    // The clone, or null once it has been destroyed.
    engine::GameObject* GetGameObject() const { return clone.Get(); }
    engine::Transform* GetTransform() const {
        engine::GameObject* object = clone.Get();
        return object != nullptr ? &object->GetTransform() : nullptr;
    }

private:
    bool isInitialized = false;
    std::string poolId;
    engine::Handle<engine::GameObject> clone;
};

}  // namespace CoreExtensions
