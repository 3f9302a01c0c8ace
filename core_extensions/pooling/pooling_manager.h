#pragma once
// The scene's registry of object pools, one per template, keyed by the template's instance number as
// text; it creates pools on demand, hands out and takes back their objects, and carries out releases
// queued for later, at most one per frame so that a burst falling due together is spread over frames.
//
//   auto shot = PoolingManager::Instance()->GetObject(bulletTemplate, muzzle, aim);
//   PoolingManager::Instance()->QueueObjectRelease(shot, 2.0f);
//
// The template copies and resting clones of its pools are children of the manager's object.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core_extensions/pooling/object_pool.h"
#include "core_extensions/pooling/poolable_object.h"
#include "core_extensions/singleton/mono_singleton.h"

namespace CoreExtensions {

class PoolingManager : public MonoSingleton<PoolingManager> {
    ENGINE_COMPONENT("PoolingManager")
public:
    // Room for this many pools before the registry rehashes.
    static constexpr size_t kExpectedPools = 50;

    PoolingManager() { pools.reserve(kExpectedPools); }

    // The pool of `templateObject`, made with these settings when there is none yet (an existing pool
    // keeps its own). Null, with an error line, without a template.
    ObjectPool* CreatePool(engine::GameObject* templateObject, int32_t minSize, int32_t maxSize,
                           bool autoShrink, float autoReleaseDelay = ObjectPool::kNeverRelease);

    // An object of the template's pool (made on first use: 10 at once, at most 30, shrinking, never
    // released by itself) placed at a world pose, and with `parent` re-parented there keeping that pose.
    // None without a template or when the pool hands out nothing.
    std::shared_ptr<PoolableObject> GetObject(engine::GameObject* templateObject, const glm::vec3& position,
                                              const glm::quat& rotation, engine::Transform* parent);
    std::shared_ptr<PoolableObject> GetObject(engine::GameObject* templateObject, const glm::vec3& position,
                                              const glm::quat& rotation);
    // The same by pool key; none, quietly, when no pool has the key.
    std::shared_ptr<PoolableObject> GetObject(const std::string& poolId, const glm::vec3& position,
                                              const glm::quat& rotation, engine::Transform* parent);
    std::shared_ptr<PoolableObject> GetObject(const std::string& poolId, const glm::vec3& position,
                                              const glm::quat& rotation);
    std::shared_ptr<PoolableObject> GetObject(const std::string& poolId);

    // True when the owning pool took the object back; false for no object, and (with an information line)
    // for an object whose pool is not registered here.
    bool ReleaseObject(const std::shared_ptr<PoolableObject>& obj);
    // Releases the object once `delay` seconds of game time have passed. A due time already queued moves
    // on by a random 0.05 to 0.5 s until it is free, so every queued release keeps its own entry. A queued
    // release is never cancelled; one whose record has gone meanwhile is dropped when it falls due.
    void QueueObjectRelease(const std::shared_ptr<PoolableObject>& obj, float delay);

    // The registered pool with that key, or null.
    ObjectPool* FindPool(const std::string& poolId) const;
    size_t PoolCount() const { return pools.size(); }
    // Pending releases by due time (game time, s), earliest first.
    const std::map<double, std::weak_ptr<PoolableObject>>& ReleaseQueue() const { return objectsToRelease; }

    // Releases the earliest queued object once its due time has passed.
    void OnFrame() override;

    // The key a template's pool is registered under.
    static std::string PoolIdOf(const engine::GameObject& templateObject);

private:
    static void Place(PoolableObject& obj, const glm::vec3& position, const glm::quat& rotation);

    std::unordered_map<std::string, std::unique_ptr<ObjectPool>> pools;
    std::map<double, std::weak_ptr<PoolableObject>> objectsToRelease;
};

}  // namespace CoreExtensions
