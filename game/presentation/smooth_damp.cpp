/*
 * Eases a point toward a moving target like a critically damped spring; the caller must keep
 * velocity between calls.
 */
#include "game/presentation/detail/smooth_damp.h"

#include <algorithm>

namespace game::detail {

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime) {
    if (deltaTime <= 0.0f)
        return current;
    const float time = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / time;
    const float x = omega * deltaTime;
    // Approximates exp(-x). With smoothTime 0.5 and deltaTime 0.25, omega is 4 and x is 1, giving
    // 1 / 2.715 = 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 output = target + (change + temp) * decay;
    // Past the target: stop on it instead of swinging back.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = glm::vec3(0.0f);
    }
    return output;
}

}  // namespace game::detail
