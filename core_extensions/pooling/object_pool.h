#pragma once
// One pool of clones of one template object: each clone is made once and then switched on when handed
// out and off when taken back. The pool clones the template at construction into a hidden copy of its
// own, so the caller's template may change or go away without effect on the pool.
//
// Call-order rules: GetObject moves the record to the in-use list, switches the clone on, raises its
// OnUseEvent, then queues its automatic release (when the pool has a finite delay). TryPoolObject moves it
// back, raises OnReleasedEvent, re-parents it to the pool's parent keeping its world pose, then switches
// it off. Nothing calls Update on its own: a pool shrinks only as often as its owner calls it.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core_extensions/pooling/poolable_object.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace CoreExtensions {

class ObjectPool {
public:
    // Seconds without a GetObject before Update starts giving resting objects back.
    static constexpr double kShrinkIdleSeconds = 60.0;
    // Seconds between two shrink steps.
    static constexpr double kShrinkStepSeconds = 0.5;
    // An automatic release delay that never falls due.
    static constexpr float kNeverRelease = std::numeric_limits<float>::infinity();

    // Makes `minSize` resting clones at once. `maxSize` is raised to `minSize` when smaller. Without a
    // template the pool logs an error and stays unusable. `autoReleaseDelay` is in seconds of game time.
    ObjectPool(std::string id, engine::GameObject* templateObject, int32_t minSize, int32_t maxSize,
               bool autoShrink, float autoReleaseDelay, engine::Transform* parent);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    const std::string& Id() const { return id; }

    // The last object put back; else a new clone while the pool may grow; else, when every object is
    // handed out, the first in-use entry again (it then moves to the end of the in-use list, and the
    // former last entry to the front). None when the pool is unusable or cannot hold a single object.
    std::shared_ptr<PoolableObject> GetObject();
    // Takes an object of this pool back; false (with an error line) for an unusable pool, no object, an
    // object of another pool, or one whose clone was destroyed. An object already resting stays as it is.
    bool TryPoolObject(const std::shared_ptr<PoolableObject>& obj);
    // One shrink step at most: with autoShrink, more than minSize resting objects, over a minute since
    // the last GetObject and half a second since the last step, the last resting object is destroyed.
    void Update();

    bool IsInitialized() const { return initialized; }
    int32_t MinSize() const { return minSize; }
    int32_t MaxSize() const { return maxSize; }
    // Objects the pool owns now, resting plus handed out.
    int32_t CurrentSize() const { return currentSize; }
    bool AutoShrink() const { return autoShrink; }
    float AutoReleaseDelay() const { return autoReleaseDelay; }
    // Resting objects, the next one handed out last.
    const std::vector<std::shared_ptr<PoolableObject>>& AvailableObjects() const { return availableObjects; }
    const std::vector<std::shared_ptr<PoolableObject>>& InUseObjects() const { return inUseObjects; }
    // The pool's hidden copy of the template, or null for an unusable pool.
    engine::GameObject* Template() const { return templateObject.Get(); }
    engine::Transform* Parent() const { return parent.Get(); }

private:
    static std::shared_ptr<PoolableObject> CreateNewObject(engine::GameObject* templateObject,
                                                           engine::Transform* parent,
                                                           const std::string& poolId);
    // The record of the object handed out now: activated, announced and queued for release.
    std::shared_ptr<PoolableObject> HandOut(std::shared_ptr<PoolableObject> obj);

    engine::Handle<engine::GameObject> templateObject;
    engine::Handle<engine::Transform> parent;
    std::string id;
    // Used as a stack: the last entry is handed out first.
    std::vector<std::shared_ptr<PoolableObject>> availableObjects;
    std::vector<std::shared_ptr<PoolableObject>> inUseObjects;
    int32_t minSize = 0;
    int32_t maxSize = 0;
    int32_t currentSize = 0;
    bool initialized = false;
    // Game time (s).
    double lastObjectGetTime = 0.0;
    bool autoShrink = false;
    // Game time (s).
    double nextShrinkTime = 0.0;
    // Seconds of game time; kNeverRelease for never.
    float autoReleaseDelay = kNeverRelease;
};

}  // namespace CoreExtensions
