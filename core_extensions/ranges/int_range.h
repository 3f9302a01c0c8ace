#pragma once
// A 32-bit integer tuning range; Get() draws from [min, max), so max itself is never drawn.

#include <cstdint>

#include "core_extensions/ranges/base_range.h"

namespace CoreExtensions {

class IntRange : public BaseRange<int32_t> {
public:
    using BaseRange<int32_t>::BaseRange;

    // Interpolates in float and truncates toward zero: min 2, max 5 gives 3 at 0.5.
    int32_t Get(float time) const override;
    // min when the two bounds are equal.
    int32_t Get() const override;
    int32_t Clamp(int32_t val) const override;
    void ClampInPlace(int32_t& val) const override;
    bool IsInRangeExclusive(int32_t val) const override;
    bool IsInRangeInclusive(int32_t val) const override;
};

}  // namespace CoreExtensions
