#pragma once
// Division that answers a fallback instead of failing on a zero divisor.

#include <cstdint>

namespace CoreExtensions {

class MathExtensions {
public:
    // `a` / `b`, or `defaultValue` when `b` is 0 (-0 included); infinite and NaN divisors divide normally.
    static float SafeDivideFloat(float a, float b, float defaultValue = 0.0f);
    // The quotient truncated toward zero, or `defaultValue` when `b` is 0. The one quotient a 32-bit integer
    // cannot hold, INT32_MIN / -1, logs an error line and answers `defaultValue` too.
    static int32_t SafeDivideInteger(int32_t a, int32_t b, int32_t defaultValue = 0);
};

}  // namespace CoreExtensions
