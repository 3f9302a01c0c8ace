/*
 * Clamping and range tests stay in integers; only interpolation passes through float.
 */
#include "core_extensions/ranges/int_range.h"

#include "core_extensions/ranges/range_math.h"
#include "engine/core/random.h"

namespace CoreExtensions {

int32_t IntRange::Get(float time) const {
    // With bounds 2 and 5, time 0.9 computes 4.7 and gives 4. Bounds beyond 2^24 in size may be
    // rounded by the cast to float.
    return static_cast<int32_t>(detail::Interpolate(static_cast<float>(min), static_cast<float>(max), time));
}

int32_t IntRange::Get() const {
    return engine::Random::Range(min, max);
}

int32_t IntRange::Clamp(int32_t val) const {
    return detail::ClampTo(val, min, max);
}

void IntRange::ClampInPlace(int32_t& val) const {
    val = Clamp(val);
}

bool IntRange::IsInRangeExclusive(int32_t val) const {
    return detail::InsideExclusive(val, min, max);
}

bool IntRange::IsInRangeInclusive(int32_t val) const {
    return detail::InsideInclusive(val, min, max);
}

}  // namespace CoreExtensions
