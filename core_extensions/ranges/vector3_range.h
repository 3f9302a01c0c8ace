#pragma once
// A 3D vector tuning range, component by component; Get() draws x, then y, then z.

#include <glm/glm.hpp>

#include "core_extensions/ranges/base_range.h"

namespace CoreExtensions {

class Vector3Range : public BaseRange<glm::vec3> {
public:
    using BaseRange<glm::vec3>::BaseRange;

    glm::vec3 Get(float time) const override;
    glm::vec3 Get() const override;
    glm::vec3 Clamp(glm::vec3 val) const override;
    void ClampInPlace(glm::vec3& val) const override;
    // True only when every component is inside.
    bool IsInRangeExclusive(glm::vec3 val) const override;
    bool IsInRangeInclusive(glm::vec3 val) const override;
};

}  // namespace CoreExtensions
