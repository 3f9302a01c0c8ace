#pragma once
// A tuning value with a lower and an upper bound, held by components as a plain field and set from the
// scene: interpolation, a random draw, clamping and range tests. Draws go through the one global
// generator, so their number and order are part of each range's behaviour.

#include "engine/core/reflect.h"

namespace CoreExtensions {

template <class T>
class BaseRange {
public:
    T min{};
    T max{};

    BaseRange() = default;
    BaseRange(T minValue, T maxValue) : min(minValue), max(maxValue) {}
    BaseRange(const BaseRange&) = default;
    BaseRange& operator=(const BaseRange&) = default;
    virtual ~BaseRange() = default;

    // The value `time` of the way from min to max; time is clamped to [0, 1].
    virtual T Get(float time) const = 0;
    // A random value in the range.
    virtual T Get() const = 0;
    // `val` limited to the range.
    virtual T Clamp(T val) const = 0;
    // Limits `val` in place. Named apart from Clamp so that Clamp(x) on a variable is never ambiguous.
    virtual void ClampInPlace(T& val) const = 0;
    // Strictly inside both bounds.
    virtual bool IsInRangeExclusive(T val) const = 0;
    // Inside or on a bound.
    virtual bool IsInRangeInclusive(T val) const = 0;

    void Reflect(engine::FieldVisitor& visitor) {
        visitor.Field("min", min);
        visitor.Field("max", max);
    }
};

}  // namespace CoreExtensions
