/*
 * Keeps one ObjectPool per template, keyed by the template's instance id as text, and routes
 * requests to it. GetObject finds the pool by template or by id, lets it hand out a clone, then
 * places the clone and, if asked, re-parents it. ReleaseObject goes the other way, using the pool
 * id stored in the record. Pools with a finite delay call back into QueueObjectRelease on each
 * hand-out, and OnFrame works through that time-ordered queue.
 */
#include "core_extensions/pooling/pooling_manager.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace CoreExtensions {
namespace {

// The pool a template gets on its first GetObject.
constexpr int32_t kDefaultMinSize = 10;
constexpr int32_t kDefaultMaxSize = 30;

// How far a due time that is already taken moves on (s).
constexpr float kLeastDueShift = 0.05f;
constexpr float kMostDueShift = 0.5f;

}  // namespace

std::string PoolingManager::PoolIdOf(const engine::GameObject& templateObject) {
    return std::to_string(templateObject.InstanceId());
}

ObjectPool* PoolingManager::CreatePool(engine::GameObject* templateObject, int32_t minSize, int32_t maxSize,
                                       bool autoShrink, float autoReleaseDelay) {
    if ((templateObject == nullptr || !templateObject->IsAlive())) {
        engine::Log::Error("You want to create an object pool for an object that is null!!");
        return nullptr;
    }
    const std::string key = PoolIdOf(*templateObject);
    // A template has one pool: a second call returns the first pool and ignores the sizes,
    // shrinking and delay passed with it.
    if (ObjectPool* existing = FindPool(key))
        return existing;
    // The manager's own transform becomes the pool's parent, so resting clones sit under the
    // manager.
    auto pool = std::make_unique<ObjectPool>(key, templateObject, minSize, maxSize, autoShrink,
                                             autoReleaseDelay, &GetTransform());
    // The map takes ownership on the next line; callers get a plain pointer that is good only
    // while the map keeps the pool.
    ObjectPool* raw = pool.get();
    pools.emplace(key, std::move(pool));
    return raw;
}

ObjectPool* PoolingManager::FindPool(const std::string& poolId) const {
    auto found = pools.find(poolId);
    return found == pools.end() ? nullptr : found->second.get();
}

void PoolingManager::Place(PoolableObject& obj, const glm::vec3& position, const glm::quat& rotation) {
    // The record can outlive its clone, in which case there is nothing to move.
    if (engine::Transform* transform = obj.GetTransform())
        transform->SetPositionAndRotation(position, rotation);
}

std::shared_ptr<PoolableObject> PoolingManager::GetObject(engine::GameObject* templateObject,
                                                          const glm::vec3& position,
                                                          const glm::quat& rotation) {
    if ((templateObject == nullptr || !templateObject->IsAlive()))
        return nullptr;
    ObjectPool* pool = FindPool(PoolIdOf(*templateObject));
    // CreatePool gives null only for a missing or dead template, which was ruled out above, so the
    // pool can be used below without another check.
    if (pool == nullptr)
        pool = CreatePool(templateObject, kDefaultMinSize, kDefaultMaxSize, true, ObjectPool::kNeverRelease);
    // The pool switches the clone on and raises OnUseEvent inside this call, so those listeners
    // run before the new position and rotation are set.
    std::shared_ptr<PoolableObject> obj = pool->GetObject();
    if (obj != nullptr)
        Place(*obj, position, rotation);
    return obj;
}

std::shared_ptr<PoolableObject> PoolingManager::GetObject(engine::GameObject* templateObject,
                                                          const glm::vec3& position,
                                                          const glm::quat& rotation,
                                                          engine::Transform* parent) {
    std::shared_ptr<PoolableObject> obj = GetObject(templateObject, position, rotation);
    if (obj != nullptr) {
        // Done after placing, and with the world pose kept, so the position and rotation asked for
        // still hold under the new parent. TryPoolObject puts the clone back under the pool's
        // parent later.
        if (engine::Transform* transform = obj->GetTransform())
            transform->SetParent(parent, true);
    }
    return obj;
}

std::shared_ptr<PoolableObject> PoolingManager::GetObject(const std::string& poolId) {
    ObjectPool* pool = FindPool(poolId);
    // An id alone carries no template to clone, so an unknown one gives null instead of a new
    // pool.
    return pool != nullptr ? pool->GetObject() : nullptr;
}

std::shared_ptr<PoolableObject> PoolingManager::GetObject(const std::string& poolId,
                                                          const glm::vec3& position,
                                                          const glm::quat& rotation) {
    std::shared_ptr<PoolableObject> obj = GetObject(poolId);
    if (obj != nullptr)
        Place(*obj, position, rotation);
    return obj;
}

std::shared_ptr<PoolableObject> PoolingManager::GetObject(const std::string& poolId,
                                                          const glm::vec3& position,
                                                          const glm::quat& rotation,
                                                          engine::Transform* parent) {
    std::shared_ptr<PoolableObject> obj = GetObject(poolId, position, rotation);
    if (obj != nullptr) {
        if (engine::Transform* transform = obj->GetTransform())
            transform->SetParent(parent, true);
    }
    return obj;
}

bool PoolingManager::ReleaseObject(const std::shared_ptr<PoolableObject>& obj) {
    if (obj == nullptr)
        return false;
    // The record names its own pool, so callers need not know which one it came from.
    ObjectPool* pool = FindPool(obj->PoolId());
    if (pool == nullptr) {
        engine::Log::Info("KeyNotFound: " + obj->PoolId());
        return false;
    }
    return pool->TryPoolObject(obj);
}

void PoolingManager::QueueObjectRelease(const std::shared_ptr<PoolableObject>& obj, float delay) {
    if (std::isnan(delay)) {
        // A key that compares unordered with every other would break the queue's order.
        engine::Log::Error("You want to release a pooled object after a delay that is not a number!!");
        return;
    }
    if (delay == ObjectPool::kNeverRelease)
        return;  // it would never fall due
    double due = engine::Time::GameTime() + static_cast<double>(delay);
    // Each due time can hold one entry, and emplace would drop a second one under the same key. If
    // 12.0 is taken and the shift drawn is 0.2, 12.2 is tried next, and so on until a free time is
    // found.
    while (objectsToRelease.contains(due)) {
        const double shifted =
            due + static_cast<double>(engine::Random::Range(kLeastDueShift, kMostDueShift));
        // Far from zero a shift can round away; the next representable time still moves on.
        due = shifted > due ? shifted : std::nextafter(due, std::numeric_limits<double>::infinity());
    }
    // The queue does not keep the record alive; OnFrame has to lock the entry to get it back.
    objectsToRelease.emplace(due, obj);
}

// At most one entry is handled per call, so three releases that are due together take three calls.
void PoolingManager::OnFrame() {
    if (objectsToRelease.empty())
        return;
    // The queue is ordered by due time: if the first entry is not due, no later one is.
    auto earliest = objectsToRelease.begin();
    if (!(engine::Time::GameTime() > earliest->first))
        return;
    // Taken off first: the release may queue again (a listener handing the object straight back out).
    std::shared_ptr<PoolableObject> obj = earliest->second.lock();
    objectsToRelease.erase(earliest);
    // A record that no longer exists needs no release; its entry is just dropped.
    if (obj != nullptr)
        ReleaseObject(obj);
}

}  // namespace CoreExtensions
