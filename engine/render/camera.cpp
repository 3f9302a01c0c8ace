/*
 * Converts points between screen pixels, viewport fractions and world space, and builds the view
 * and projection matrices for drawing. The screen forms only scale by the screen size and rely on
 * the viewport forms. Those add up two helpers, a perspective direction and an orthographic
 * offset, each neutral in the other's mode. Both directions of conversion and the projection must
 * agree on field of view, aspect and lens shift, or picked points drift from the drawn picture.
 */
#include "engine/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

namespace engine {

Camera* Camera::Main() {
    if (!Runtime::HasCurrent())
        return nullptr;
    for (Camera* camera : Runtime::Current().GetScene().FindAll<Camera>()) {
        if (camera->isMain && camera->IsActiveAndEnabled())
            return camera;
    }
    return nullptr;
}

float Camera::Aspect() const {
    if (screenHeight <= 0)
        return 1.0f;
    return static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
}

void Camera::SetScreenSize(int32_t width, int32_t height) {
    screenWidth = width;
    screenHeight = height;
}

// A width or height of zero or less counts as 1, to avoid dividing by zero. On 1080 by 1920, pixel
// (540, 480) becomes (0.5, 0.25).
glm::vec2 Camera::ScreenToViewport(const glm::vec2& screen) const {
    const float width = screenWidth > 0 ? static_cast<float>(screenWidth) : 1.0f;
    const float height = screenHeight > 0 ? static_cast<float>(screenHeight) : 1.0f;
    return {screen.x / width, screen.y / height};
}

// The z of 1 lets callers multiply by a forward distance, so the result must stay unnormalised. At
// 60 degrees tanHalf is about 0.577, and viewport (0.5, 1) without a shift gives (0, 0.577, 1).
glm::vec3 Camera::ViewportDirection(const glm::vec2& viewport) const {
    if (isOrthographic)
        return {0.0f, 0.0f, 1.0f};
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec2 centred = (viewport - lensShift) * 2.0f - 1.0f;
    return {centred.x * tanHalf * Aspect(), centred.y * tanHalf, 1.0f};
}

// Size 5 at aspect 0.5625 puts viewport (1, 1) at (2.8125, 5, 0). lensShift has no effect in this
// mode, here or in the projection.
glm::vec3 Camera::OrthographicOffset(const glm::vec2& viewport) const {
    if (!isOrthographic)
        return glm::vec3(0.0f);
    return {(viewport.x * 2.0f - 1.0f) * orthographicSize * Aspect(),
            (viewport.y * 2.0f - 1.0f) * orthographicSize, 0.0f};
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewportPosition) const {
    const Transform& transform = GetTransform();
    const glm::quat rotation = transform.Rotation();
    // Not yet unit length: times nearClipPlane it reaches the flat near plane, where a unit vector
    // would fall short towards the picture's edges.
    const glm::vec3 direction = ViewportDirection(glm::vec2(viewportPosition));
    return {transform.Position() +
                rotation * (OrthographicOffset(glm::vec2(viewportPosition)) + direction * nearClipPlane),
            glm::normalize(rotation * direction)};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screenPosition) const {
    return ViewportPointToRay(glm::vec3(ScreenToViewport(glm::vec2(screenPosition)), 0.0f));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewportPosition) const {
    const Transform& transform = GetTransform();
    return transform.Position() +
           transform.Rotation() * (OrthographicOffset(glm::vec2(viewportPosition)) +
                                   ViewportDirection(glm::vec2(viewportPosition)) * viewportPosition.z);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPosition) const {
    return ViewportToWorldPoint(glm::vec3(ScreenToViewport(glm::vec2(screenPosition)), screenPosition.z));
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& worldPosition) const {
    const Transform& transform = GetTransform();
    // Only position and rotation are undone, as in ViewMatrix, so the object's scale does not
    // change distances.
    const glm::vec3 local = glm::inverse(transform.Rotation()) * (worldPosition - transform.Position());
    if (isOrthographic) {
        const float x = local.x / (orthographicSize * Aspect());
        const float y = local.y / orthographicSize;
        return {(x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, local.z};
    }
    // Depths within 1e-6 of zero on either side are replaced for the division only; the returned z
    // is still local.z.
    float depth = local.z;
    if (std::abs(depth) < 1e-6f)
        depth = 1e-6f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float x = local.x / (depth * tanHalf * Aspect());
    const float y = local.y / (depth * tanHalf);
    return {(x + 1.0f) * 0.5f + lensShift.x, (y + 1.0f) * 0.5f + lensShift.y, local.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& worldPosition) const {
    const glm::vec3 viewport = WorldToViewportPoint(worldPosition);
    return {viewport.x * static_cast<float>(screenWidth), viewport.y * static_cast<float>(screenHeight),
            viewport.z};
}

// glm::translate multiplies on the right, so a point is first moved by the negated position and
// then turned.
glm::mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    const glm::mat4 rotation = glm::mat4_cast(glm::inverse(transform.Rotation()));
    return glm::translate(rotation, -transform.Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (isOrthographic) {
        const float halfWidth = orthographicSize * Aspect();
        return glm::orthoLH_NO(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane,
                               farClipPlane);
    }
    glm::mat4 projection =
        glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
    // Clip w is the depth here, so this adds twice the shift to the normalised x and y.
    projection[2][0] += 2.0f * lensShift.x;
    // Index 2 is the column multiplied by camera z. A shift of 0.25 adds 0.5 to normalised y, a
    // quarter of its span from -1 to 1.
    projection[2][1] += 2.0f * lensShift.y;
    return projection;
}

void Camera::Reflect(FieldVisitor& visitor) {
    visitor.Field("fieldOfView", fieldOfView);
    visitor.Field("lensShift", lensShift);
    visitor.Field("nearClipPlane", nearClipPlane);
    visitor.Field("farClipPlane", farClipPlane);
    visitor.Field("isMain", isMain);
    visitor.Field("backgroundColor", backgroundColor);
    visitor.Field("isOrthographic", isOrthographic);
    visitor.Field("orthographicSize", orthographicSize);
    visitor.Field("screenWidth", screenWidth);
    visitor.Field("screenHeight", screenHeight);
}

}  // namespace engine
