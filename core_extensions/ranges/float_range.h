#pragma once
// A float tuning range; Get() draws uniformly with both bounds reachable.

#include "core_extensions/ranges/base_range.h"

namespace CoreExtensions {

class FloatRange : public BaseRange<float> {
public:
    using BaseRange<float>::BaseRange;

    float Get(float time) const override;
    float Get() const override;
    float Clamp(float val) const override;
    void ClampInPlace(float& val) const override;
    bool IsInRangeExclusive(float val) const override;
    bool IsInRangeInclusive(float val) const override;
};

}  // namespace CoreExtensions
