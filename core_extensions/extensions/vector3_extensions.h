#pragma once
// Turning directions between a transform's frame and the world, jittering vectors at random, and cleaning
// NaN out of them.

#include <glm/glm.hpp>

#include "engine/core/transform.h"

namespace CoreExtensions {

class Vector3Extensions {
public:
    // Rotated by the transform's world rotation (scale and position play no part).
    static glm::vec3 LocalToWorld(const glm::vec3& vector, const engine::Transform& transform);
    // Rotated by the inverse of the transform's world rotation.
    static glm::vec3 WorldToLocal(const glm::vec3& vector, const engine::Transform& transform);
    // Each component changed by a random fraction of itself drawn in [-jit, jit]: x first, then y, then z,
    // one draw each from the global generator even for a bound of 0. A zero component stays zero.
    static glm::vec3 JitterVector(const glm::vec3& vector, float xJit = 0.0f, float yJit = 0.0f,
                                  float zJit = 0.0f);
    // Every NaN component replaced by 0.
    static glm::vec3 GetNaNSafeVector3(const glm::vec3& vector3);
};

}  // namespace CoreExtensions
