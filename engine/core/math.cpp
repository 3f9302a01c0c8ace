#include "engine/core/math.h"

#include <cmath>

namespace engine {

glm::quat QuaternionFromEuler(const glm::vec3& degrees) {
    const glm::quat yaw = glm::angleAxis(glm::radians(degrees.y), kUp);
    const glm::quat pitch = glm::angleAxis(glm::radians(degrees.x), kRight);
    const glm::quat roll = glm::angleAxis(glm::radians(degrees.z), kForward);
    return yaw * pitch * roll;
}

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    // fmod of a tiny negative gives 360 after the shift; keep the half-open range.
    if (wrapped >= 360.0f)
        wrapped = 0.0f;
    return wrapped;
}

glm::vec3 EulerFromQuaternion(const glm::quat& rotation) {
    // With R = Ry * Rx * Rz: R[1][2] = -sin(pitch), R[0][2] / R[2][2] give yaw, R[1][0] / R[1][1] give roll.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto at = [&m](int row, int column) { return m[column][row]; };  // glm is column-major
    const float sinPitch = glm::clamp(-at(1, 2), -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::abs(sinPitch) < 0.99999f) {
        yaw = std::atan2(at(0, 2), at(2, 2));
        roll = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: yaw and roll share one axis, so give it all to yaw.
        yaw = std::atan2(-at(2, 0), at(0, 0));
    }
    return {WrapDegrees(glm::degrees(pitch)), WrapDegrees(glm::degrees(yaw)),
            WrapDegrees(glm::degrees(roll))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float length = glm::length(forward);
    if (length < 1e-6f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 z = forward / length;
    glm::vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Forward is parallel to up: any right at a right angle will do.
        x = glm::cross(std::abs(z.y) < 0.9f ? kUp : kForward, z);
    }
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

}  // namespace engine
