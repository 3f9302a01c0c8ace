#pragma once
// Vector helpers the racers share.

#include <glm/glm.hpp>

namespace game::detail {

// Unit length, or zero for a vector too short to have a direction (a zero request stays zero).
inline glm::vec3 SafeNormalize(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

}  // namespace game::detail
