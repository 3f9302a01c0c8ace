#pragma once
// The fan of rays that both the watcher's detection and its drawn cone cast: `count` rays evenly from
// -halfAngle to +halfAngle about the eyes' heading.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/math.h"

namespace game::detail {

// Angle of ray `index` off the heading (degrees).
inline float FanAngle(int32_t index, int32_t count, float halfAngle) {
    // One ray has no spread to share out; it looks straight ahead instead of dividing 0 by 0.
    if (count == 1)
        return 0.0f;
    return static_cast<float>(index) / static_cast<float>(count - 1) * halfAngle * 2.0f - halfAngle;
}

// The ray's unit direction: the eyes' world yaw only, so tilting the eyes never tilts the fan, then the
// ray's own angle about `up`.
inline glm::vec3 FanDirection(float yawDegrees, const glm::vec3& up, float angleDegrees) {
    const glm::quat heading = engine::QuaternionFromEuler({0.0f, yawDegrees, 0.0f});
    const glm::quat spread = glm::angleAxis(glm::radians(angleDegrees), up);
    return heading * spread * engine::kForward;
}

}  // namespace game::detail
