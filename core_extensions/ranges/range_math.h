#pragma once
// Scalar rules shared by every range, so the vector ranges behave exactly like FloatRange per component.

#include <algorithm>

namespace CoreExtensions::detail {

inline float ClampFraction(float time) {
    return std::clamp(time, 0.0f, 1.0f);
}

inline float Interpolate(float min, float max, float time) {
    return min + (max - min) * ClampFraction(time);
}

// Checks min first: with min above max, every value below min still gives min.
template <class T>
T ClampTo(T val, T min, T max) {
    if (val < min)
        return min;
    if (val > max)
        return max;
    return val;
}

template <class T>
bool InsideExclusive(T val, T min, T max) {
    return min < val && val < max;
}

template <class T>
bool InsideInclusive(T val, T min, T max) {
    return min <= val && val <= max;
}

}  // namespace CoreExtensions::detail
