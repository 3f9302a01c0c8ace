#include "engine/core/math.h"

#include <algorithm>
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

namespace {

// Shorter smooth times would divide by almost nothing.
constexpr float kMinSmoothTime = 1e-4f;

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

template <class Vector>
Vector LerpEach(const Vector& from, const Vector& to, float t) {
    Vector result;
    for (glm::length_t i = 0; i < Vector::length(); ++i)
        result[i] = std::lerp(from[i], to[i], t);
    return result;
}

template <class Vector>
Vector SmoothDampVector(const Vector& current, const Vector& target, Vector& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f))
        return current;
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = std::exp(-omega * deltaTime);
    // Trail the target by at most maxSpeed * smoothTime: farther targets are pulled in along the way.
    Vector change = current - target;
    const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
    const float distance = glm::length(change);
    if (distance > maxChange)
        change *= maxChange / distance;
    const Vector goal = current - change;
    // x(t) = (x0 + (v0 + omega x0) t) e^(-omega t), the critically damped spring, over one step.
    const Vector kick = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * kick) * decay;
    Vector result = goal + (change + kick) * decay;
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = Vector(0.0f);
    }
    return result;
}

}  // namespace

float ClampedLerp(float from, float to, float t) {
    return std::lerp(from, to, Clamp01(t));
}
glm::vec2 ClampedLerp(const glm::vec2& from, const glm::vec2& to, float t) {
    return LerpEach(from, to, Clamp01(t));
}
glm::vec3 ClampedLerp(const glm::vec3& from, const glm::vec3& to, float t) {
    return LerpEach(from, to, Clamp01(t));
}
glm::vec4 ClampedLerp(const glm::vec4& from, const glm::vec4& to, float t) {
    return LerpEach(from, to, Clamp01(t));
}

glm::quat NormalizedLerp(const glm::quat& from, const glm::quat& to, float t) {
    t = Clamp01(t);
    const glm::quat end = glm::dot(from, to) < 0.0f ? -to : to;
    return glm::normalize(from * (1.0f - t) + end * t);
}

glm::quat Slerp(const glm::quat& from, const glm::quat& to, float t) {
    // glm takes the short way; its near-parallel shortcut blends linearly, so normalise after it.
    return glm::normalize(glm::slerp(from, to, Clamp01(t)));
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    glm::vec1 speed(velocity);
    const glm::vec1 result =
        SmoothDampVector(glm::vec1(current), glm::vec1(target), speed, smoothTime, maxSpeed, deltaTime);
    velocity = speed.x;
    return result.x;
}

glm::vec2 SmoothDamp(const glm::vec2& current, const glm::vec2& target, glm::vec2& velocity, float smoothTime,
                     float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
