#pragma once
// Space conventions of the engine: y is up, forward is +z, right is +x. Euler angles are degrees with
// yaw about y outermost, then pitch about x, then roll about z (q = qy * qx * qz), read back in [0, 360).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

glm::quat QuaternionFromEuler(const glm::vec3& degrees);
// Euler angles of a rotation, each in [0, 360).
glm::vec3 EulerFromQuaternion(const glm::quat& rotation);
// Rotation that turns forward onto `forward` and keeps its up as close to `up` as it can. A zero
// forward gives the identity.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);
// The vector with its y component set to 0.
inline glm::vec3 Flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace engine
