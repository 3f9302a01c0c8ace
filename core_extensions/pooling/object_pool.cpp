#include "core_extensions/pooling/object_pool.h"

#include <algorithm>

#include "core_extensions/pooling/pooling_manager.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace CoreExtensions {
namespace {

constexpr const char* kNotInitialized = "This pool can not be used, it's not initialized properly!";

// The lists are sized for the whole pool up front, so handing out never reallocates; a pool allowed to
// grow far beyond that (a maximum of "as many as it takes") reserves this many and grows as it must,
// instead of asking for gigabytes it will never use.
constexpr int32_t kMostReservedEntries = 1024;

void SetActive(const std::shared_ptr<PoolableObject>& obj, bool active) {
    if (engine::GameObject* object = obj->GetGameObject())
        object->SetActive(active);
}

}  // namespace

ObjectPool::ObjectPool(std::string id, engine::GameObject* templateObject, int32_t minSize, int32_t maxSize,
                       bool autoShrink, float autoReleaseDelay, engine::Transform* parent) {
    if ((templateObject == nullptr || !templateObject->IsAlive())) {
        engine::Log::Error("You want to create an object pool for an object that is null!!");
        return;
    }
    if (minSize < 0) {
        engine::Log::Error(
            "You want to create an object pool with a negative minimum size!! It starts empty.");
        minSize = 0;
    }
    engine::GameObject* copy = templateObject->GetScene().GetRuntime().Clone(*templateObject, parent);
    if (copy == nullptr)
        return;  // the cloning said why in its own error line
    copy->SetActive(false);
    this->templateObject.Reset(copy);

    this->parent.Reset(parent);
    this->id = std::move(id);
    this->minSize = minSize;
    this->maxSize = std::max(maxSize, minSize);
    currentSize = minSize;

    const auto reserved = static_cast<size_t>(std::min(this->maxSize, kMostReservedEntries));
    availableObjects.reserve(reserved);
    inUseObjects.reserve(reserved);

    for (int32_t i = 0; i < minSize; ++i) {
        std::shared_ptr<PoolableObject> obj = CreateNewObject(copy, parent, this->id);
        if (obj == nullptr)
            break;
        SetActive(obj, false);
        availableObjects.push_back(std::move(obj));
    }
    currentSize = static_cast<int32_t>(availableObjects.size());
    this->autoReleaseDelay = autoReleaseDelay;
    this->autoShrink = autoShrink;
    initialized = true;
}

std::shared_ptr<PoolableObject> ObjectPool::CreateNewObject(engine::GameObject* templateObject,
                                                            engine::Transform* parent,
                                                            const std::string& poolId) {
    if ((templateObject == nullptr || !templateObject->IsAlive()))
        return nullptr;
    engine::GameObject* clone = templateObject->GetScene().GetRuntime().Clone(*templateObject, parent);
    if (clone == nullptr)
        return nullptr;
    auto obj = std::make_shared<PoolableObject>(clone);
    obj->Init(poolId);
    return obj;
}

std::shared_ptr<PoolableObject> ObjectPool::GetObject() {
    if (!initialized) {
        engine::Log::Error(kNotInitialized);
        return nullptr;
    }
    if (!availableObjects.empty()) {
        std::shared_ptr<PoolableObject> obj = std::move(availableObjects.back());
        availableObjects.pop_back();
        inUseObjects.push_back(obj);
        return HandOut(std::move(obj));
    }
    if (currentSize < maxSize) {
        std::shared_ptr<PoolableObject> obj = CreateNewObject(templateObject.Get(), parent.Get(), id);
        if (obj == nullptr)
            return nullptr;  // the template copy is gone; the pool does not count what it could not make
        ++currentSize;
        inUseObjects.push_back(obj);
        return HandOut(std::move(obj));
    }
    // Full, and everything is out: take the object handed out longest ago from its user.
    if (inUseObjects.empty()) {
        engine::Log::Error("This pool can not hand out an object, its maximum size is 0!");
        return nullptr;
    }
    std::shared_ptr<PoolableObject> obj = inUseObjects.front();
    std::swap(inUseObjects.front(), inUseObjects.back());
    return HandOut(std::move(obj));
}

std::shared_ptr<PoolableObject> ObjectPool::HandOut(std::shared_ptr<PoolableObject> obj) {
    lastObjectGetTime = engine::Time::GameTime();
    SetActive(obj, true);
    obj->OnUse();
    if (autoReleaseDelay != kNeverRelease)
        PoolingManager::Instance()->QueueObjectRelease(obj, autoReleaseDelay);
    return obj;
}

bool ObjectPool::TryPoolObject(const std::shared_ptr<PoolableObject>& obj) {
    if (!initialized) {
        engine::Log::Error(kNotInitialized);
        return false;
    }
    if (obj == nullptr) {
        engine::Log::Error("The object you want to pool is null!!");
        return false;
    }
    if (obj->PoolId() != id) {
        engine::Log::Error("You want to put an object back in this pool, but it doesn't belong here!!");
        return false;
    }
    engine::GameObject* object = obj->GetGameObject();
    if (object == nullptr) {
        engine::Log::Error("The object you want to pool has been destroyed!!");
        return false;
    }
    // A queued release is never cancelled, so an object put back by hand comes here a second time; a
    // second entry would hand the same object to two users.
    if (std::find(availableObjects.begin(), availableObjects.end(), obj) != availableObjects.end())
        return true;
    auto inUse = std::find(inUseObjects.begin(), inUseObjects.end(), obj);
    if (inUse != inUseObjects.end())
        inUseObjects.erase(inUse);
    availableObjects.push_back(obj);
    obj->OnReleased();
    if (engine::GameObject* live = obj->GetGameObject()) {
        live->GetTransform().SetParent(parent.Get(), true);
        live->SetActive(false);
    }
    return true;
}

void ObjectPool::Update() {
    if (!autoShrink || availableObjects.size() <= static_cast<size_t>(std::max(minSize, 0)))
        return;
    const double now = engine::Time::GameTime();
    if (!(now > lastObjectGetTime + kShrinkIdleSeconds) || !(now > nextShrinkTime))
        return;
    std::shared_ptr<PoolableObject> obj = std::move(availableObjects.back());
    availableObjects.pop_back();
    if (engine::GameObject* object = obj->GetGameObject())
        object->GetScene().Destroy(object);
    --currentSize;
    nextShrinkTime = now + kShrinkStepSeconds;
}

}  // namespace CoreExtensions
