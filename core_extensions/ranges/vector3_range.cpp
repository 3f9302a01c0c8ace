/*
 * Treats the range as a box and applies the scalar helpers to x, y and z separately. Nothing is
 * cached, so a change to min or max takes effect on the next call.
 */
#include "core_extensions/ranges/vector3_range.h"

#include "core_extensions/ranges/range_math.h"
#include "engine/core/random.h"

namespace CoreExtensions {

glm::vec3 Vector3Range::Get(float time) const {
    // One `time` serves all three axes, whereas the overload without arguments draws per axis and
    // so can land away from the line between the two corners.
    return {detail::Interpolate(min.x, max.x, time), detail::Interpolate(min.y, max.y, time),
            detail::Interpolate(min.z, max.z, time)};
}

glm::vec3 Vector3Range::Get() const {
    // Separate statements: the draw order is fixed, unlike the order of constructor arguments.
    const float x = engine::Random::Range(min.x, max.x);
    const float y = engine::Random::Range(min.y, max.y);
    const float z = engine::Random::Range(min.z, max.z);
    return {x, y, z};
}

glm::vec3 Vector3Range::Clamp(glm::vec3 val) const {
    return {detail::ClampTo(val.x, min.x, max.x), detail::ClampTo(val.y, min.y, max.y),
            detail::ClampTo(val.z, min.z, max.z)};
}

void Vector3Range::ClampInPlace(glm::vec3& val) const {
    // Clamp takes its argument by value, so writing the result back over `val` is fine.
    val = Clamp(val);
}

bool Vector3Range::IsInRangeExclusive(glm::vec3 val) const {
    return detail::InsideExclusive(val.x, min.x, max.x) && detail::InsideExclusive(val.y, min.y, max.y) &&
           detail::InsideExclusive(val.z, min.z, max.z);
}

bool Vector3Range::IsInRangeInclusive(glm::vec3 val) const {
    return detail::InsideInclusive(val.x, min.x, max.x) && detail::InsideInclusive(val.y, min.y, max.y) &&
           detail::InsideInclusive(val.z, min.z, max.z);
}

}  // namespace CoreExtensions
