#pragma once
// A critically damped spring towards a moving target (the classic closed-form approximation of the
// exponential decay), so the follow settles without overshooting.

#include <glm/glm.hpp>

namespace game::detail {

// Moves `current` towards `target` over about `smoothTime` seconds in a step of `deltaTime`, carrying
// the speed in `velocity`. A step of zero or less changes nothing.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime);

}  // namespace game::detail
