#pragma once
// Where a screen point lands on a plane in the world: the camera's ray through the point, met with the plane.
// Nothing is refused: a ray parallel to the plane (its direction's dot with the unit normal within 1e-6 of 0,
// float rounding of a turned camera included) gives the ray's origin, and a plane behind the camera gives
// the point behind it.

#include <glm/glm.hpp>

#include "engine/render/camera.h"

namespace CoreExtensions {

class CameraExtensions {
public:
    // `screenPosition`: pixels from the bottom left, and a depth the camera's ray does not use. The plane of
    // constant world z = `z`.
    static glm::vec3 GetWorldPositionOnPlane(const engine::Camera& camera, const glm::vec3& screenPosition,
                                             float z);
    // The plane through `inPoint` with normal `inNormal` (normalised here; a zero normal meets no ray, which
    // gives the ray's origin).
    static glm::vec3 GetWorldPositionOnPlane(const engine::Camera& camera, const glm::vec3& screenPosition,
                                             const glm::vec3& inNormal, const glm::vec3& inPoint);
};

}  // namespace CoreExtensions
