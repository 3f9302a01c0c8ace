/*
 * Applies the scalar range rules to x and y separately, so the bounds describe an axis-aligned
 * rectangle.
 */
#include "core_extensions/ranges/vector2_range.h"

#include "core_extensions/ranges/range_math.h"
#include "engine/core/random.h"

namespace CoreExtensions {

glm::vec2 Vector2Range::Get(float time) const {
    // Both components share one time, so the results lie on the straight line from min to max.
    return {detail::Interpolate(min.x, max.x, time), detail::Interpolate(min.y, max.y, time)};
}

glm::vec2 Vector2Range::Get() const {
    // Separate statements: the draw order is fixed, unlike the order of constructor arguments.
    const float x = engine::Random::Range(min.x, max.x);
    const float y = engine::Random::Range(min.y, max.y);
    return {x, y};
}

glm::vec2 Vector2Range::Clamp(glm::vec2 val) const {
    // With bounds (0, 0) and (10, 5), the point (12, 3) becomes (10, 3).
    return {detail::ClampTo(val.x, min.x, max.x), detail::ClampTo(val.y, min.y, max.y)};
}

void Vector2Range::ClampInPlace(glm::vec2& val) const {
    val = Clamp(val);
}

bool Vector2Range::IsInRangeExclusive(glm::vec2 val) const {
    // A point on an edge, such as (10, 3) in that rectangle, fails here but passes the inclusive
    // test.
    return detail::InsideExclusive(val.x, min.x, max.x) && detail::InsideExclusive(val.y, min.y, max.y);
}

bool Vector2Range::IsInRangeInclusive(glm::vec2 val) const {
    return detail::InsideInclusive(val.x, min.x, max.x) && detail::InsideInclusive(val.y, min.y, max.y);
}

}  // namespace CoreExtensions
