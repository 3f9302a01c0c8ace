// Animator timing at every frame rate a phone may run at: a cross-fade ends on the frame its length names,
// and the clips of a blend stay in step, cycle after cycle, however different their lengths.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "tests/engine/animation/animation_test_support.h"

namespace engine::testing {
namespace {

// Frames per second; each run uses one as its fixed frame delta.
const int32_t kFrameRates[] = {30, 50, 60, 120};

// Whole frames until at least `milliseconds` have passed, in integers so no float rounding is shared.
int64_t FramesFor(int32_t framesPerSecond, int64_t milliseconds) {
    return (milliseconds * framesPerSecond + 999) / 1000;
}

constexpr const char* kFadeController = R"({
  "clips": [
    { "name": "Rest", "length": 2, "loop": true, "bones": { "ArmR": [ { "time": 0, "rotation": [0, 0, 0] } ] } },
    { "name": "Raise", "length": 1, "loop": true, "bones": { "ArmR": [ { "time": 0, "rotation": [-80, 0, 0] } ] } }
  ],
  "states": [ { "name": "Rest", "clip": "Rest" }, { "name": "Raise", "clip": "Raise" } ]
})";

struct FadeCase {
    const char* from;
    const char* to;
    float fraction;
    int64_t milliseconds;  // the fraction of the length of `from`
};

void PrintTo(const FadeCase& fade, std::ostream* out) {
    *out << fade.from << " to " << fade.to << " over " << fade.milliseconds << " ms";
}

class CrossFadeAtFrameRate : public AnimationFixture,
                             public ::testing::WithParamInterface<std::tuple<int32_t, FadeCase>> {};

TEST_P(CrossFadeAtFrameRate, EndsOnTheFrameItsLengthNamesWithTheWeightRisingLinearly) {
    const auto& [framesPerSecond, fade] = GetParam();
    const float delta = 1.0f / static_cast<float>(framesPerSecond);
    harness.GetRuntime().SetHeadlessDelta(delta);
    GameObject& rig = MakeRig("Figure", {"ArmR"});
    Animator& animator = AddAnimator(rig, WriteFile("fade.json", kFadeController));
    animator.Play(fade.from);
    harness.Advance();

    animator.CrossFade(fade.to, fade.fraction);
    const float seconds = static_cast<float>(fade.milliseconds) / 1000.0f;
    ASSERT_NEAR(animator.TransitionDuration(), seconds, 1e-6f);
    const int64_t frames = FramesFor(framesPerSecond, fade.milliseconds);
    for (int64_t frame = 1; frame < frames; ++frame) {
        harness.Advance();
        ASSERT_TRUE(animator.IsInTransition()) << "ended early, on frame " << frame << " of " << frames;
        EXPECT_NEAR(animator.TransitionWeight(), static_cast<float>(frame) * delta / seconds, 1e-4f)
            << "frame " << frame;
    }
    harness.Advance();
    EXPECT_FALSE(animator.IsInTransition()) << "still fading on frame " << frames;
    EXPECT_EQ(animator.CurrentStateInfo().name, fade.to);
    EXPECT_ROTATION(Bone(rig, "ArmR").LocalRotation(),
                    glm::vec3(std::string(fade.to) == "Raise" ? -80.0f : 0.0f, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CrossFadeAtFrameRate,
    ::testing::Combine(::testing::ValuesIn(kFrameRates),
                       // 0.5 s and 1 s are whole numbers of frames at every rate (the float sum of the
                       // deltas falls a hair short of 1 s at 50, 60 and 120 fps); 0.25 s falls half way
                       // between frames at 30 and 50 fps, 0.102 s 2 ms past a frame at every rate.
                       ::testing::Values(FadeCase{"Rest", "Raise", 0.25f, 500},
                                         FadeCase{"Rest", "Raise", 0.5f, 1000},
                                         FadeCase{"Raise", "Rest", 0.25f, 250},
                                         FadeCase{"Raise", "Rest", 0.102f, 102})),
    [](const auto& info) {
        const FadeCase& fade = std::get<1>(info.param);
        return std::string(fade.from) + "To" + fade.to + std::to_string(fade.milliseconds) + "msAt" +
               std::to_string(std::get<0>(info.param)) + "fps";
    });

// Two looping clips of different lengths, each a triangle wave on its own bone: 0 at the start, 90 at
// half its length, back to 0 across the loop seam. Run is 1.7 times as long as Walk.
constexpr const char* kBlendController = R"({
  "parameters": [ { "name": "Speed", "default": 0 } ],
  "clips": [
    { "name": "Walk", "length": 1, "loop": true,
      "bones": { "LegL": [ { "time": 0, "rotation": [0, 0, 0] }, { "time": 0.5, "rotation": [90, 0, 0] } ] } },
    { "name": "Run", "length": 1.7, "loop": true,
      "bones": { "LegR": [ { "time": 0, "rotation": [0, 0, 0] }, { "time": 0.85, "rotation": [90, 0, 0] } ] } }
  ],
  "states": [ { "name": "Move", "blend": { "parameter": "Speed", "motions": [
    { "clip": "Walk", "threshold": 0 }, { "clip": "Run", "threshold": 1 } ] } } ]
})";

// The triangle wave of both clips at normalised time `phase` (degrees).
float TriangleAt(double phase) {
    const double cycle = phase - std::floor(phase);
    return static_cast<float>(90.0 * (cycle < 0.5 ? 2.0 * cycle : 2.0 * (1.0 - cycle)));
}

class BlendInStep : public AnimationFixture,
                    public ::testing::WithParamInterface<std::tuple<int32_t, float>> {};

TEST_P(BlendInStep, BothClipsShareTheNormalisedTimeOverManyCycles) {
    const auto& [framesPerSecond, speed] = GetParam();
    const float delta = 1.0f / static_cast<float>(framesPerSecond);
    harness.GetRuntime().SetHeadlessDelta(delta);
    GameObject& rig = MakeRig("Figure", {"LegL", "LegR"});
    Animator& animator = AddAnimator(rig, WriteFile("blend.json", kBlendController));
    animator.SetFloat("Speed", speed);
    // Each leg is keyed by one clip only and rests at 0 in the other, so the blend scales each wave by its
    // clip's weight.
    const double length = 1.0 + 0.7 * static_cast<double>(speed);
    EXPECT_NEAR(animator.CurrentStateInfo().length, length, 1e-5);

    const int64_t frames = static_cast<int64_t>(std::ceil(20.0 * length * framesPerSecond));  // 20 cycles
    for (int64_t frame = 1; frame <= frames; ++frame) {
        harness.Advance();
        const double phase = static_cast<double>(frame) / framesPerSecond / length;
        const float wave = TriangleAt(phase);
        const float walk = AngleBetween(Bone(rig, "LegL").LocalRotation(), glm::quat(1, 0, 0, 0));
        const float run = AngleBetween(Bone(rig, "LegR").LocalRotation(), glm::quat(1, 0, 0, 0));
        // Float rounding (the normalised time summed over 20 cycles, the angle read back from a quaternion)
        // stays under 0.03 degrees here; one frame out of step at 120 fps moves a leg by at least 0.19
        // degrees.
        ASSERT_NEAR(walk, (1.0f - speed) * wave, 0.1f) << "frame " << frame << ", phase " << phase;
        ASSERT_NEAR(run, speed * wave, 0.1f) << "frame " << frame << ", phase " << phase;
    }
    EXPECT_NEAR(animator.CurrentStateInfo().normalizedTime,
                static_cast<double>(frames) / framesPerSecond / length, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Table, BlendInStep,
                         ::testing::Combine(::testing::Values(30, 60, 120),
                                            ::testing::Values(0.25f, 0.5f, 0.8f)),
                         [](const auto& info) {
                             return "Speed" +
                                    std::to_string(static_cast<int>(std::get<1>(info.param) * 100)) + "At" +
                                    std::to_string(std::get<0>(info.param)) + "fps";
                         });

}  // namespace
}  // namespace engine::testing
