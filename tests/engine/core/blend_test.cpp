// Blending helpers the camera and the watcher lean on: critically damped smoothing that follows the same
// path at any frame rate and never passes its target, clamped lerps, and rotation blends the short way.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/math.h"

namespace engine {
namespace {

// The critically damped spring from rest at 0 towards `target`: x(t) = target (1 - (1 + w t) e^(-w t)).
float SpringFromRest(float target, float smoothTime, float t) {
    // The curve only matches SmoothDamp if both derive the spring rate the same way. A smooth time
    // of 0.4 s gives omega = 5 per second.
    const float omega = 2.0f / smoothTime;
    return target * (1.0f - (1.0f + omega * t) * std::exp(-omega * t));
}

// Three step sizes are held against one closed-form curve, so matching it at each step also means
// matching each other. SmoothDamp keeps its state in `velocity`, updated through the reference, so
// the same variable must go into every call of a run.
TEST(SmoothDampTest, SamePathAtEveryFrameRateWithoutPassingTheTarget) {
    constexpr float kTarget = 10.0f;
    constexpr float kSmoothTime = 0.4f;
    for (const int stepsPerSecond : {30, 60, 120}) {
        SCOPED_TRACE(stepsPerSecond);
        const float delta = 1.0f / static_cast<float>(stepsPerSecond);
        float value = 0.0f;
        float velocity = 0.0f;
        for (int step = 1; step <= 3 * stepsPerSecond; ++step) {
            const float previous = value;
            value = SmoothDamp(value, kTarget, velocity, kSmoothTime, kUnlimitedSpeed, delta);
            ASSERT_LE(value, kTarget);
            ASSERT_GE(value, previous);
            const float t = static_cast<float>(step) * delta;
            ASSERT_NEAR(value, SpringFromRest(kTarget, kSmoothTime, t), 1e-4f) << "at " << t << " s";
        }
        // After 3 s omega t is 15, and the distance left is 10 * 16 * e^-15, about 5e-5, inside
        // the tolerance. The speed left is 10 * 25 * 3 * e^-15, about 2.3e-4.
        EXPECT_NEAR(value, kTarget, 1e-4f);
        EXPECT_NEAR(velocity, 0.0f, 1e-3f);
    }
}

TEST(SmoothDampTest, LandsOnTheTargetInsteadOfPassingIt) {
    struct Case {
        const char* name;
        float current;
        float velocity;
        float deltaTime;
    };
    // In the first case the bare spring would overshoot: omega is 20, so one step gives 1 + (-1 +
    // (100 - 20) / 60) * e^(-1/3), about 1.24, and the result has to be held at 1. The second case
    // mirrors it. In the long step omega t is 100, which leaves no distance a float near 1 can
    // show.
    const std::vector<Case> cases = {
        {"rushing towards it", 0.0f, 100.0f, 1.0f / 60.0f},
        {"rushing towards it from above", 2.0f, -100.0f, 1.0f / 60.0f},
        {"one long step", 0.0f, 0.0f, 5.0f},
        {"already there", 1.0f, 0.0f, 1.0f / 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float velocity = c.velocity;
        const float value = SmoothDamp(c.current, 1.0f, velocity, 0.1f, kUnlimitedSpeed, c.deltaTime);
        EXPECT_EQ(value, 1.0f);
        EXPECT_NEAR(velocity, 0.0f, 1e-6f);
    }
}

TEST(SmoothDampTest, ZeroStepChangesNothingAndMaxSpeedCapsTheSpeed) {
    float velocity = 3.0f;
    // The comparisons are exact because a step of no time must hand back value and velocity
    // untouched, not merely close.
    EXPECT_EQ(SmoothDamp(0.5f, 1.0f, velocity, 0.4f, kUnlimitedSpeed, 0.0f), 0.5f);
    EXPECT_EQ(velocity, 3.0f);

    constexpr float kMaxSpeed = 5.0f;
    constexpr float kDelta = 1.0f / 60.0f;
    float value = 0.0f;
    velocity = 0.0f;
    float fastest = 0.0f;
    for (int step = 0; step < 600; ++step) {
        const float next = SmoothDamp(value, 100.0f, velocity, 0.4f, kMaxSpeed, kDelta);
        fastest = std::max(fastest, (next - value) / kDelta);
        value = next;
    }
    // Each step springs towards a goal held still for the step, so the speed settles a little below the cap.
    EXPECT_LE(fastest, kMaxSpeed);
    EXPECT_GE(fastest, kMaxSpeed * 0.97f);
    // 600 steps are 10 s, and 5 units a second cover at most 50 in that time, so the target stays
    // far off and the cap decides the speed.
    EXPECT_LT(value, 100.0f);
}

TEST(SmoothDampTest, VectorsFollowTheStraightLineLikeNumbers) {
    const glm::vec3 target{3.0f, 0.0f, 4.0f};
    // (3, 0, 4) is 5 long, so this is a unit vector, and the scalar spring below runs from 0 to 5
    // to match.
    const glm::vec3 direction = target / 5.0f;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float along = 0.0f;
    float speed = 0.0f;
    for (int step = 0; step < 120; ++step) {
        position = SmoothDamp(position, target, velocity, 0.4f, kUnlimitedSpeed, 1.0f / 60.0f);
        along = SmoothDamp(along, 5.0f, speed, 0.4f, kUnlimitedSpeed, 1.0f / 60.0f);
        ASSERT_NEAR(glm::length(position - direction * along), 0.0f, 1e-4f);
        // This is the way still to go, measured along the line; a negative value would mean the
        // position has passed the target.
        ASSERT_GE(glm::dot(target - position, direction), 0.0f);
    }
    glm::vec2 flat{10.0f, -10.0f};
    glm::vec2 flatVelocity{0.0f};
    for (int step = 0; step < 600; ++step)
        flat = SmoothDamp(flat, glm::vec2(0.0f), flatVelocity, 0.2f, kUnlimitedSpeed, 1.0f / 30.0f);
    EXPECT_NEAR(glm::length(flat), 0.0f, 1e-6f);
}

TEST(ClampedLerpTest, FactorIsClampedAndTheEndsAreExact) {
    struct Case {
        float t;
        float expected;
    };
    for (const Case& c :
         std::vector<Case>{{-1.0f, 0.1f}, {0.0f, 0.1f}, {0.25f, 0.175f}, {1.0f, 0.4f}, {3.0f, 0.4f}}) {
        SCOPED_TRACE(c.t);
        EXPECT_FLOAT_EQ(ClampedLerp(0.1f, 0.4f, c.t), c.expected);
    }
    // EXPECT_EQ leaves no room for rounding, unlike EXPECT_FLOAT_EQ above, which forgives 4 units
    // in the last place. A factor of 1 must give the end value itself.
    EXPECT_EQ(ClampedLerp(0.1f, 0.7f, 1.0f), 0.7f);
    EXPECT_EQ(ClampedLerp(glm::vec3(0.1f, 2.0f, -3.0f), glm::vec3(0.7f, 5.0f, 1.0f), 1.5f),
              glm::vec3(0.7f, 5.0f, 1.0f));
    EXPECT_EQ(ClampedLerp(glm::vec2(1.0f, 2.0f), glm::vec2(3.0f, 6.0f), 0.5f), glm::vec2(2.0f, 4.0f));
    EXPECT_EQ(ClampedLerp(glm::vec4(1.0f), glm::vec4(0.0f), -2.0f), glm::vec4(1.0f));
}

// Where a rotation turns the forward direction: a quaternion and its negation agree here.
glm::vec3 Facing(const glm::quat& rotation) {
    return rotation * kForward;
}

void ExpectSameDirection(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(glm::length(actual - expected), 0.0f, 1e-5f)
        << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST(RotationBlendTest, EndsAndTheShortWayForEitherSignOfTheTarget) {
    using Blend = glm::quat (*)(const glm::quat&, const glm::quat&, float);
    const glm::quat from = QuaternionFromEuler({0.0f, 10.0f, 0.0f});
    const glm::quat to = QuaternionFromEuler({0.0f, 100.0f, 0.0f});
    // Yaw 55 is midway between 10 and 100. Both blends must hit it, since the middle of the chord
    // points at the middle of the arc.
    const glm::vec3 halfway{std::sin(glm::radians(55.0f)), 0.0f, std::cos(glm::radians(55.0f))};
    for (const Blend blend : {&NormalizedLerp, &Slerp}) {
        SCOPED_TRACE(blend == &Slerp ? "slerp" : "normalized lerp");
        // `-to` is the same rotation with the opposite sign. Blended as it stands it would turn
        // 270 degrees the other way instead of 90, so a blend has to allow for the sign.
        for (const glm::quat& target : {to, -to}) {
            ExpectSameDirection(Facing(blend(from, target, 0.0f)), Facing(from));
            ExpectSameDirection(Facing(blend(from, target, 1.0f)), Facing(to));
            ExpectSameDirection(Facing(blend(from, target, 0.5f)), halfway);
            ExpectSameDirection(Facing(blend(from, target, -1.0f)), Facing(from));
            ExpectSameDirection(Facing(blend(from, target, 2.0f)), Facing(to));
            EXPECT_NEAR(glm::length(blend(from, target, 0.3f)), 1.0f, 1e-6f);
        }
    }
}

// For a turn of 120 degrees the quaternions are only 60 degrees apart. A quarter along their chord
// is (0.875, 0.217) in (w, y), an angle of 13.9 degrees, which doubles to a yaw of 27.8 and so
// falls between the bounds of 20 and 29.
TEST(RotationBlendTest, SlerpTurnsAtAnEvenRateAndNormalizedLerpDoesNot) {
    const glm::quat from{1.0f, 0.0f, 0.0f, 0.0f};
    const glm::quat to = QuaternionFromEuler({0.0f, 120.0f, 0.0f});
    const auto yaw = [](const glm::quat& rotation) {
        const glm::vec3 facing = Facing(rotation);
        return glm::degrees(std::atan2(facing.x, facing.z));
    };
    EXPECT_NEAR(yaw(Slerp(from, to, 0.25f)), 30.0f, 1e-3f);
    // The straight chord cuts the arc: a quarter along it turns less than a quarter of the way.
    EXPECT_LT(yaw(NormalizedLerp(from, to, 0.25f)), 29.0f);
    EXPECT_GT(yaw(NormalizedLerp(from, to, 0.25f)), 20.0f);
}

}  // namespace
}  // namespace engine
