/*
 * Two stateless divisions that look at the operands before dividing, so neither keeps anything
 * between calls.
 */
#include "core_extensions/extensions/math_extensions.h"

#include <limits>
#include <string>

#include "engine/core/log.h"

namespace CoreExtensions {

float MathExtensions::SafeDivideFloat(float a, float b, float defaultValue) {
    return b == 0.0f ? defaultValue : a / b;
}

int32_t MathExtensions::SafeDivideInteger(int32_t a, int32_t b, int32_t defaultValue) {
    // Must come before the division, because dividing an integer by zero is undefined behaviour in
    // C++.
    if (b == 0)
        return defaultValue;
    if (a == std::numeric_limits<int32_t>::min() && b == -1) {
        // The true quotient, 2^31, does not fit; dividing would trap the process.
        engine::Log::Error("SafeDivideInteger: " + std::to_string(a) + " / -1 does not fit a 32-bit integer");
        return defaultValue;
    }
    // Truncation means -7 / 2 gives -3, not -4.
    return a / b;
}

}  // namespace CoreExtensions
