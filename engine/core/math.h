#pragma once
// Space conventions of the engine: y is up, forward is +z, right is +x. Euler angles are degrees with
// yaw about y outermost, then pitch about x, then roll about z (q = qy * qx * qz), read back in [0, 360).

#include <limits>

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

// --- Blending. `t` is clamped to [0, 1]; the ends are met exactly and nothing lands outside them. ---
float ClampedLerp(float from, float to, float t);
glm::vec2 ClampedLerp(const glm::vec2& from, const glm::vec2& to, float t);
glm::vec3 ClampedLerp(const glm::vec3& from, const glm::vec3& to, float t);
glm::vec4 ClampedLerp(const glm::vec4& from, const glm::vec4& to, float t);
// Rotations, both the short way round (a quaternion and its negation are one rotation). The normalised
// linear blend is cheaper and its angular speed is uneven; the spherical one turns at an even rate.
glm::quat NormalizedLerp(const glm::quat& from, const glm::quat& to, float t);
glm::quat Slerp(const glm::quat& from, const glm::quat& to, float t);

// --- Critically damped smoothing: a spring that settles on a (possibly moving) target. ---
// No speed limit for SmoothDamp.
inline constexpr float kUnlimitedSpeed = std::numeric_limits<float>::infinity();
// Moves `current` towards `target` over one step of `deltaTime` seconds, reaching it in roughly
// `smoothTime` seconds (the spring's time constant is smoothTime / 2). `velocity` carries the motion
// from step to step: keep it with the smoothed value and start it at zero. The step is the exact
// solution of the spring, so the path is the same at any frame rate; `maxSpeed` (units per second)
// limits how far behind the target the value may trail. The value never passes the target: when a step
// would, it lands on it and the velocity stops. A step of zero (or negative) time changes nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
glm::vec2 SmoothDamp(const glm::vec2& current, const glm::vec2& target, glm::vec2& velocity, float smoothTime,
                     float maxSpeed, float deltaTime);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float deltaTime);

}  // namespace engine
