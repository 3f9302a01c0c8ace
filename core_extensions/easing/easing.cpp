/*
 * Maps normalised time p, expected in 0..1, to eased progress that goes from 0 to 1. In general an
 * ease-out is its ease-in turned around, 1 - in(1 - p), and an in-out curve joins a half-size copy
 * of each at p = 0.5. Elastic and back curves leave the 0..1 range on the way. One Interpolate
 * picks a curve by its type; the other first moves the caller's time and then uses the first.
 * Nothing is stored here.
 */
#include "core_extensions/easing/easing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace CoreExtensions {

namespace {

// Folded once in single precision (20.420352935791016) so every elastic curve uses the same constant.
constexpr float kThirteenHalfPi = 13.0f * Easing::HALF_PI;

// Relative to the larger magnitude, with a floor of a few denormals: against 1 it accepts about 1e-6 of
// error, against 0 only 0 and the very smallest denormals.
bool Approximately(float a, float b) {
    const float relative = 0.000001f * std::max(std::fabs(a), std::fabs(b));
    const float minimum = 8.0f * std::numeric_limits<float>::denorm_min();
    return std::fabs(b - a) < std::max(relative, minimum);
}

}  // namespace

float Easing::Linear(float p) {
    return p;
}

float Easing::QuadraticEaseIn(float p) {
    return p * p;
}

float Easing::QuadraticEaseOut(float p) {
    // Equals 1 - (1 - p)^2, so p = 0.25 gives 0.4375.
    return -(p * (p - 2.0f));
}

float Easing::QuadraticEaseInOut(float p) {
    if (p < 0.5f) {
        return 2.0f * p * p;
    }
    // Both halves give 0.5 at p = 0.5, so there is no jump where they meet.
    return (-2.0f * p * p) + (4.0f * p) - 1.0f;
}

float Easing::CubicEaseIn(float p) {
    return p * p * p;
}

float Easing::CubicEaseOut(float p) {
    // f runs from -1 to 0, and its cube keeps the minus sign, so adding 1 brings the curve from 0
    // to 1. At p = 0.5 that is -0.125 + 1 = 0.875.
    const float f = p - 1.0f;
    return f * f * f + 1.0f;
}

float Easing::CubicEaseInOut(float p) {
    if (p < 0.5f) {
        return 4.0f * p * p * p;
    }
    // Stretches the second half so that f again runs from -1 to 0. At p = 0.75, f is -0.5 and the
    // result is 0.9375.
    const float f = (2.0f * p) - 2.0f;
    return 0.5f * f * f * f + 1.0f;
}

float Easing::QuarticEaseIn(float p) {
    return p * p * p * p;
}

float Easing::QuarticEaseOut(float p) {
    const float f = p - 1.0f;
    // An even power would lose the sign, so the last factor is 1 - p instead of f. The product is
    // -f^4, and p = 0.5 gives 1 - 0.0625 = 0.9375.
    return f * f * f * (1.0f - p) + 1.0f;
}

float Easing::QuarticEaseInOut(float p) {
    if (p < 0.5f) {
        return 8.0f * p * p * p * p;
    }
    const float f = p - 1.0f;
    // f runs from -0.5 to 0 here, and 8 * 0.5^4 = 0.5 makes this half start where the first one
    // ends.
    return -8.0f * f * f * f * f + 1.0f;
}

float Easing::QuinticEaseIn(float p) {
    return p * p * p * p * p;
}

float Easing::QuinticEaseOut(float p) {
    const float f = p - 1.0f;
    return f * f * f * f * f + 1.0f;
}

float Easing::QuinticEaseInOut(float p) {
    if (p < 0.5f) {
        return 16.0f * p * p * p * p * p;
    }
    const float f = (2.0f * p) - 2.0f;
    return 0.5f * f * f * f * f * f + 1.0f;
}

float Easing::SineEaseIn(float p) {
    // Uses the quarter wave from -90 degrees to 0, lifted by 1, so the curve starts flat.
    return std::sin((p - 1.0f) * HALF_PI) + 1.0f;
}

float Easing::SineEaseOut(float p) {
    return std::sin(p * HALF_PI);
}

float Easing::SineEaseInOut(float p) {
    return 0.5f * (1.0f - std::cos(p * PI));
}

float Easing::CircularEaseIn(float p) {
    // A quarter of the unit circle. Past p = 1 the root's argument turns negative and the result
    // is NaN, so p must stay in range.
    return 1.0f - std::sqrt(1.0f - (p * p));
}

float Easing::CircularEaseOut(float p) {
    return std::sqrt((2.0f - p) * p);
}

float Easing::CircularEaseInOut(float p) {
    if (p < 0.5f) {
        return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * (p * p)));
    }
    // The product under the root runs from 0 to 1 over this half. At p = 0.75 it is 1.5 * 0.5 =
    // 0.75, which gives about 0.933.
    return 0.5f * (std::sqrt(-((2.0f * p) - 3.0f) * ((2.0f * p) - 1.0f)) + 1.0f);
}

// Exactly 0 must stay 0: the formula alone would start the curve at 2^-10.
float Easing::ExponentialEaseIn(float p) {
    if (p == 0.0f) {
        return p;
    }
    return std::exp2(10.0f * (p - 1.0f));
}

// Near 1 the formula would stop at 1 - 2^-10, so the end of the run is passed through.
float Easing::ExponentialEaseOut(float p) {
    if (Approximately(p, 1.0f)) {
        return p;
    }
    return 1.0f - std::exp2(-10.0f * p);
}

float Easing::ExponentialEaseInOut(float p) {
    // Both ends need the pass-through: the formulas alone would start at 2^-11 and stop the same
    // amount short of 1.
    if (Approximately(p, 0.0f) || Approximately(p, 1.0f)) {
        return p;
    }
    if (p < 0.5f) {
        return 0.5f * std::exp2((20.0f * p) - 10.0f);
    }
    return -0.5f * std::exp2((-20.0f * p) + 10.0f) + 1.0f;
}

float Easing::ElasticEaseIn(float p) {
    // The sine makes three and a quarter turns and stands at its peak at p = 1, where the growing
    // factor is also 1, so the curve ends on 1. Before that it swings below 0 as well as above.
    return std::sin(kThirteenHalfPi * p) * std::exp2(10.0f * (p - 1.0f));
}

float Easing::ElasticEaseOut(float p) {
    // At p = 0 the sine is -1 and cancels the added 1. From there the swings shrink around 1,
    // overshooting it early in the run.
    return std::sin(-kThirteenHalfPi * (p + 1.0f)) * std::exp2(-10.0f * p) + 1.0f;
}

float Easing::ElasticEaseInOut(float p) {
    if (p < 0.5f) {
        return 0.5f * std::sin(kThirteenHalfPi * (2.0f * p)) * std::exp2(10.0f * ((2.0f * p) - 1.0f));
    }
    // The ease-out evaluated at 2p - 1, halved and raised by 0.5; the added 2 combines its own 1
    // with that offset. At p = 0.5 the sine is -1, giving 0.5 * (-1 + 2) = 0.5.
    return 0.5f * (std::sin(-kThirteenHalfPi * (((2.0f * p) - 1.0f) + 1.0f)) *
                       std::exp2(-10.0f * ((2.0f * p) - 1.0f)) +
                   2.0f);
}

float Easing::BackEaseIn(float p) {
    // The sine term pulls the curve backwards first: p = 0.5 gives 0.125 - 0.5 = -0.375. Callers
    // must accept values below 0.
    return p * p * p - p * std::sin(p * PI);
}

float Easing::BackEaseOut(float p) {
    const float f = 1.0f - p;
    // The mirrored curve goes past the target before settling: p = 0.5 gives 1.375.
    return 1.0f - (f * f * f - f * std::sin(f * PI));
}

float Easing::BackEaseInOut(float p) {
    if (p < 0.5f) {
        const float f = 2.0f * p;
        return 0.5f * (f * f * f - f * std::sin(f * PI));
    }
    // Simplifies to 2 - 2p, which falls from 1 to 0 over this half. At p = 0.75 the result is
    // about 1.19.
    const float f = 1.0f - ((2.0f * p) - 1.0f);
    return 0.5f * (1.0f - (f * f * f - f * std::sin(f * PI))) + 0.5f;
}

float Easing::BounceEaseIn(float p) {
    return 1.0f - BounceEaseOut(1.0f - p);
}

float Easing::BounceEaseOut(float p) {
    // Four parabolas joined where the curve touches 1: at 4/11, 8/11 and 9/10, with the last one
    // ending at p = 1. For example, 121 * (4/11)^2 / 16 = 1. Limits and coefficients belong
    // together, so changing one alone would make the curve jump.
    if (p < 4.0f / 11.0f) {
        return (121.0f * p * p) / 16.0f;
    }
    if (p < 8.0f / 11.0f) {
        return (363.0f / 40.0f * p * p) - (99.0f / 10.0f * p) + 17.0f / 5.0f;
    }
    if (p < 9.0f / 10.0f) {
        return (4356.0f / 361.0f * p * p) - (35442.0f / 1805.0f * p) + 16061.0f / 1805.0f;
    }
    return (54.0f / 5.0f * p * p) - (513.0f / 25.0f * p) + 268.0f / 25.0f;
}

float Easing::BounceEaseInOut(float p) {
    if (p < 0.5f) {
        // The mirrored bounce runs at double speed and half height, from 0 to 0.5; the other half
        // continues from 0.5 to 1.
        return 0.5f * (1.0f - BounceEaseOut(1.0f - (2.0f * p)));
    }
    return 0.5f * BounceEaseOut((2.0f * p) - 1.0f) + 0.5f;
}

// p is passed on without clamping, so keeping it in 0..1 is up to the caller.
float Easing::Interpolate(float p, EaseType easeType) {
    switch (easeType) {
        case EaseType::Linear:
            return Linear(p);
        case EaseType::QuadraticEaseIn:
            return QuadraticEaseIn(p);
        case EaseType::QuadraticEaseOut:
            return QuadraticEaseOut(p);
        case EaseType::QuadraticEaseInOut:
            return QuadraticEaseInOut(p);
        case EaseType::CubicEaseIn:
            return CubicEaseIn(p);
        case EaseType::CubicEaseOut:
            return CubicEaseOut(p);
        case EaseType::CubicEaseInOut:
            return CubicEaseInOut(p);
        case EaseType::QuarticEaseIn:
            return QuarticEaseIn(p);
        case EaseType::QuarticEaseOut:
            return QuarticEaseOut(p);
        case EaseType::QuarticEaseInOut:
            return QuarticEaseInOut(p);
        case EaseType::QuinticEaseIn:
            return QuinticEaseIn(p);
        case EaseType::QuinticEaseOut:
            return QuinticEaseOut(p);
        case EaseType::QuinticEaseInOut:
            return QuinticEaseInOut(p);
        case EaseType::SineEaseIn:
            return SineEaseIn(p);
        case EaseType::SineEaseOut:
            return SineEaseOut(p);
        case EaseType::SineEaseInOut:
            return SineEaseInOut(p);
        case EaseType::CircularEaseIn:
            return CircularEaseIn(p);
        case EaseType::CircularEaseOut:
            return CircularEaseOut(p);
        case EaseType::CircularEaseInOut:
            return CircularEaseInOut(p);
        case EaseType::ExponentialEaseIn:
            return ExponentialEaseIn(p);
        case EaseType::ExponentialEaseOut:
            return ExponentialEaseOut(p);
        case EaseType::ExponentialEaseInOut:
            return ExponentialEaseInOut(p);
        case EaseType::ElasticEaseIn:
            return ElasticEaseIn(p);
        case EaseType::ElasticEaseOut:
            return ElasticEaseOut(p);
        case EaseType::ElasticEaseInOut:
            return ElasticEaseInOut(p);
        case EaseType::BackEaseIn:
            return BackEaseIn(p);
        case EaseType::BackEaseOut:
            return BackEaseOut(p);
        case EaseType::BackEaseInOut:
            return BackEaseInOut(p);
        case EaseType::BounceEaseIn:
            return BounceEaseIn(p);
        case EaseType::BounceEaseOut:
            return BounceEaseOut(p);
        case EaseType::BounceEaseInOut:
            return BounceEaseInOut(p);
    }
    // Tuning data may carry any number; one that names no curve eases linearly.
    return p;
}

float Easing::Interpolate(float& currentTime, float duration, float deltaTime, bool reverse,
                          EaseType easeType) {
    // Reverse walks back along the same curve by lowering the time; it doesn't switch to another
    // curve.
    const float direction = reverse ? -1.0f : 1.0f;
    // The caller's time is updated in place and clamped, so it stops at either end. With duration
    // 2 and a delta of 0.5, a time of 0.5 becomes 0.75 forwards or 0.25 in reverse.
    currentTime = std::clamp(currentTime + deltaTime / duration * direction, 0.0f, 1.0f);
    return Interpolate(currentTime, easeType);
}

}  // namespace CoreExtensions
