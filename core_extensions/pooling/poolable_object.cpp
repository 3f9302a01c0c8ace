/*
 * Stores the owning pool's id on the first call only; ObjectPool compares that id before taking an
 * object back.
 */
#include "core_extensions/pooling/poolable_object.h"

#include "engine/core/log.h"

namespace CoreExtensions {

void PoolableObject::Init(std::string newPoolId) {
    if (isInitialized) {
        engine::Log::Error(
            "You are attempting to initialize a poolable object, but it's already initialized!!");
        return;
    }
    poolId = std::move(newPoolId);
    isInitialized = true;
}

}  // namespace CoreExtensions
