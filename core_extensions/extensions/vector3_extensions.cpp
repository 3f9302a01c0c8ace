/*
 * Stateless vector helpers, apart from the jitter, which advances the shared random generator and
 * so affects later draws elsewhere.
 */
#include "core_extensions/extensions/vector3_extensions.h"

#include <cmath>

#include "engine/core/random.h"

namespace CoreExtensions {

glm::vec3 Vector3Extensions::LocalToWorld(const glm::vec3& vector, const engine::Transform& transform) {
    return transform.Rotation() * vector;
}

glm::vec3 Vector3Extensions::WorldToLocal(const glm::vec3& vector, const engine::Transform& transform) {
    // Undoes LocalToWorld for the same rotation, up to rounding.
    return glm::inverse(transform.Rotation()) * vector;
}

glm::vec3 Vector3Extensions::JitterVector(const glm::vec3& vector, float xJit, float yJit, float zJit) {
    // Separate statements: the order of the draws is part of what a seed replays.
    const float rx = engine::Random::Range(-xJit, xJit);
    const float ry = engine::Random::Range(-yJit, yJit);
    const float rz = engine::Random::Range(-zJit, zJit);
    // The jitter is proportional: a component of 10 with a bound of 0.1 ends between 9 and 11.
    return {vector.x + rx * vector.x, vector.y + ry * vector.y, vector.z + rz * vector.z};
}

glm::vec3 Vector3Extensions::GetNaNSafeVector3(const glm::vec3& vector3) {
    // Only NaN is replaced; infinities pass through unchanged.
    return {std::isnan(vector3.x) ? 0.0f : vector3.x, std::isnan(vector3.y) ? 0.0f : vector3.y,
            std::isnan(vector3.z) ? 0.0f : vector3.z};
}

}  // namespace CoreExtensions
