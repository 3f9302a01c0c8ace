#include "core_extensions/extensions/camera_extensions.h"

#include <cmath>

namespace CoreExtensions {
namespace {

// The ray's direction is a unit vector, so the facing is a cosine; a turned camera's "parallel" ray is off
// by float rounding (about 1e-8), which must still count as parallel rather than meet the plane far away.
constexpr float kParallel = 1e-6f;

}  // namespace

glm::vec3 CameraExtensions::GetWorldPositionOnPlane(const engine::Camera& camera,
                                                    const glm::vec3& screenPosition, float z) {
    return GetWorldPositionOnPlane(camera, screenPosition, glm::vec3(0.0f, 0.0f, 1.0f),
                                   glm::vec3(0.0f, 0.0f, z));
}

glm::vec3 CameraExtensions::GetWorldPositionOnPlane(const engine::Camera& camera,
                                                    const glm::vec3& screenPosition,
                                                    const glm::vec3& inNormal, const glm::vec3& inPoint) {
    const engine::Ray ray = camera.ScreenPointToRay(screenPosition);
    const float length = glm::length(inNormal);
    const glm::vec3 normal = length > 0.0f ? inNormal / length : glm::vec3(0.0f);
    const float facing = glm::dot(ray.direction, normal);
    const float distance = std::abs(facing) <= kParallel
                               ? 0.0f
                               : (glm::dot(normal, inPoint) - glm::dot(normal, ray.origin)) / facing;
    return ray.origin + ray.direction * distance;
}

}  // namespace CoreExtensions
