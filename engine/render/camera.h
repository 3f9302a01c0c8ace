#pragma once
// A perspective (or orthographic) camera looking along its transform's forward (+z), with y up. Screen points
// are pixels from the bottom-left corner of the screen the camera draws to, viewport points run from (0, 0)
// there to (1, 1) at the top right; the third component of either is the distance in front of the camera
// along its forward (world units). The camera marked main is the one the game looks through (Camera::Main()).

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/ray.h"

namespace engine {

class Camera : public Component {
    ENGINE_COMPONENT("Camera")
public:
    float fieldOfView = 60.0f;     // vertical, whole angle (degrees)
    // Moves the picture without turning the camera, in viewport fractions: (0, 0.25) draws the point
    // straight ahead a quarter of the screen's height above the centre.
    glm::vec2 lensShift{0.0f};
    float nearClipPlane = 0.3f;    // (world units)
    float farClipPlane = 1000.0f;  // (world units)
    bool isMain = false;           // the game's main camera
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Parallel projection: a view of the whole level from above keeps every metre the same size.
    bool isOrthographic = false;
    float orthographicSize = 5.0f;  // half the view's height (world units)
    // Size of the screen drawn to (pixels): the UI's default phone screen until the window sets it.
    int32_t screenWidth = 1080;
    int32_t screenHeight = 1920;

    // The first active, enabled camera marked main in the running game's scene, in creation order; null
    // when there is none.
    static Camera* Main();

    // Width over height; 1 for a screen without height.
    float Aspect() const;
    void SetScreenSize(int32_t width, int32_t height);

    // From the near plane through the screen point (its third component is not needed and is ignored).
    Ray ScreenPointToRay(const glm::vec3& screenPosition) const;
    Ray ViewportPointToRay(const glm::vec3& viewportPosition) const;
    // A point in front of the camera: x, y on the screen (or viewport), z the distance along the forward.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPosition) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewportPosition) const;
    // The inverse of the above. z is the distance along the forward, negative behind the camera (x and y are
    // then mirrored, as a projection gives them); a point in the camera's own plane is taken as a hair in
    // front.
    glm::vec3 WorldToScreenPoint(const glm::vec3& worldPosition) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& worldPosition) const;

    // For the drawer: world to camera (camera space keeps +z forward) and a perspective projection of that
    // space to OpenGL clip space (orthographic when isOrthographic).
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    void Reflect(FieldVisitor& visitor) override;

private:
    glm::vec2 ScreenToViewport(const glm::vec2& screen) const;
    // The camera-space direction (z = 1) through a viewport point.
    glm::vec3 ViewportDirection(const glm::vec2& viewport) const;
    // Orthographic: the camera-space offset of a viewport point from the view's centre line; else zero.
    glm::vec3 OrthographicOffset(const glm::vec2& viewport) const;
};

}  // namespace engine
