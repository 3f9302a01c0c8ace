/*
 * Applies the shared scalar rules to the float bounds; only the random draw goes outside them, to
 * the global generator.
 */
#include "core_extensions/ranges/float_range.h"

#include "core_extensions/ranges/range_math.h"
#include "engine/core/random.h"

namespace CoreExtensions {

float FloatRange::Get(float time) const {
    // Bounds 2 and 6 give 3 at time 0.25, and 6 at 1.5, which is held at 1.
    return detail::Interpolate(min, max, time);
}

float FloatRange::Get() const {
    return engine::Random::Range(min, max);
}

float FloatRange::Clamp(float val) const {
    return detail::ClampTo(val, min, max);
}

void FloatRange::ClampInPlace(float& val) const {
    val = Clamp(val);
}

bool FloatRange::IsInRangeExclusive(float val) const {
    return detail::InsideExclusive(val, min, max);
}

bool FloatRange::IsInRangeInclusive(float val) const {
    return detail::InsideInclusive(val, min, max);
}

}  // namespace CoreExtensions
