#pragma once
// A 2D vector tuning range, component by component; Get() draws x, then y.

#include <glm/glm.hpp>

#include "core_extensions/ranges/base_range.h"

namespace CoreExtensions {

class Vector2Range : public BaseRange<glm::vec2> {
public:
    using BaseRange<glm::vec2>::BaseRange;

    glm::vec2 Get(float time) const override;
    glm::vec2 Get() const override;
    glm::vec2 Clamp(glm::vec2 val) const override;
    void ClampInPlace(glm::vec2& val) const override;
    // True only when every component is inside.
    bool IsInRangeExclusive(glm::vec2 val) const override;
    bool IsInRangeInclusive(glm::vec2 val) const override;
};

}  // namespace CoreExtensions
