// Tween timing at every frame rate a phone may run at: a tween or a fade ends on the frame its duration
// names, with the exact end value, and a routine waiting on a tween resumes on the frame after it ends,
// from whichever lifecycle call it was started.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/core/time.h"
#include "engine/tween/tween_system.h"
#include "tests/engine/core/routine_timing_support.h"

namespace engine::testing {
namespace {

const FrameRate kFrameRates[] = {{30}, {50}, {60}, {120}};

// Stands in for a UI image: the alpha a fade drives.
class Fader : public Component {
    ENGINE_COMPONENT("Fader")
public:
    float alpha = 0.2f;
};

enum class TweenKind : int32_t { Float = 0, Fade = 1 };

struct EndCase {
    TweenKind kind;
    int64_t milliseconds;
};

class TweenEnd : public ::testing::TestWithParam<std::tuple<FrameRate, EndCase>> {};

TEST_P(TweenEnd, EndsOnTheFrameItsDurationNamesWithTheExactEndValue) {
    const auto& [rate, end] = GetParam();
    Harness harness;
    harness.GetRuntime().AddSystem<TweenSystem>();
    harness.GetRuntime().SetHeadlessDelta(rate.Delta());
    auto* fader = harness.GetScene().CreateObject("Image").AddComponent<Fader>();
    const float duration = static_cast<float>(end.milliseconds) / 1000.0f;
    const float from = end.kind == TweenKind::Fade ? fader->alpha : 0.0f;
    const float to = 1.0f;

    std::vector<int64_t> updateFrames;
    std::vector<float> values;
    int64_t completedFrame = -1;
    Tween tween;
    if (end.kind == TweenKind::Fade) {
        tween = TweenValue(
            *fader, [fader] { return fader->alpha; }, [fader](float alpha) { fader->alpha = alpha; }, to,
            duration);
    } else {
        tween = TweenFloat(from, to, duration, [&](float value) { fader->alpha = value; });
    }
    tween.SetEase(TweenEase::Linear)
        .OnUpdate([&] {
            updateFrames.push_back(Time::FrameCount());
            values.push_back(fader->alpha);
        })
        .OnComplete([&] { completedFrame = Time::FrameCount(); });

    const int64_t frames = rate.FramesFor(end.milliseconds);
    harness.Advance(static_cast<int>(frames) + 3);

    // Created before the first frame: one update in each of frames 1 to `frames`, then nothing.
    std::vector<int64_t> expectedFrames;
    for (int64_t frame = 1; frame <= frames; ++frame)
        expectedFrames.push_back(frame);
    EXPECT_EQ(updateFrames, expectedFrames);
    EXPECT_EQ(completedFrame, frames);
    ASSERT_EQ(values.size(), static_cast<size_t>(frames));
    for (size_t i = 0; i + 1 < values.size(); ++i) {
        const float progress = static_cast<float>(i + 1) * rate.Delta() / duration;
        EXPECT_NEAR(values[i], from + (to - from) * progress, 1e-5f) << "update " << i + 1;
        EXPECT_LT(values[i], to) << "update " << i + 1;
    }
    EXPECT_EQ(values.back(), to);
    EXPECT_TRUE(tween.IsCompleted());
}

INSTANTIATE_TEST_SUITE_P(
    Table, TweenEnd,
    ::testing::Combine(::testing::ValuesIn(kFrameRates),
                       // 100, 500 and 1000 ms are whole numbers of frames at every rate; 250 ms falls half
                       // way between frames at 30 and 50 fps, and 102 ms 2 ms past a frame at every rate:
                       // both must end on the first frame past them.
                       ::testing::Values(EndCase{TweenKind::Float, 100}, EndCase{TweenKind::Float, 102},
                                         EndCase{TweenKind::Float, 250}, EndCase{TweenKind::Float, 1000},
                                         EndCase{TweenKind::Fade, 100}, EndCase{TweenKind::Fade, 500})),
    [](const auto& info) {
        const EndCase& end = std::get<1>(info.param);
        return std::string(end.kind == TweenKind::Fade ? "Fade" : "Float") +
               std::to_string(end.milliseconds) + "msAt" +
               std::to_string(std::get<0>(info.param).framesPerSecond) + "fps";
    });

// The tween column of the routine timing table: each wait starts a 0.1 s tween and awaits its end.
class RoutineWaitingOnATween : public ::testing::TestWithParam<std::tuple<FrameRate, Site>> {};

TEST_P(RoutineWaitingOnATween, ResumesOnTheFrameAfterTheTweenEnds) {
    const auto& [rate, site] = GetParam();
    Harness harness;
    harness.GetRuntime().AddSystem<TweenSystem>();
    harness.GetRuntime().SetHeadlessDelta(rate.Delta());
    auto* probe = harness.GetScene().CreateObject("Probe").AddComponent<TimingProbe>();
    probe->site = site;
    probe->nextWait = [](TimingProbe& owner) {
        return TweenFloat(owner, 0.0f, 1.0f, 0.1f, [](float) {}).WaitForCompletion();
    };

    // A tween first advances in the tween update of the frame it was made in, or of the next frame when
    // made in a late call; it ends on its last update, and the routine resumes in the next frame.
    const int64_t updates = rate.FramesFor(100);
    std::vector<Resume> expected = {ExpectedFirstStep(rate, site)};
    for (int32_t i = 0; i < probe->resumeCount; ++i) {
        const bool isMadeInALateCall = i == 0 && site == Site::OnLateFrame;
        const int64_t lastUpdate = expected.back().frame + (isMadeInALateCall ? 1 : 0) + updates - 1;
        expected.push_back(FrameResume(rate, lastUpdate + 1));
    }
    harness.Advance(static_cast<int>(expected.back().frame) + 3);

    EXPECT_EQ(probe->resumes, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RoutineWaitingOnATween,
                         ::testing::Combine(::testing::ValuesIn(kFrameRates),
                                            ::testing::Values(Site::OnStart, Site::OnPhysicsStep,
                                                              Site::OnFrame, Site::OnLateFrame)),
                         [](const auto& info) {
                             return std::string(SiteName(std::get<1>(info.param))) + "At" +
                                    std::to_string(std::get<0>(info.param).framesPerSecond) + "fps";
                         });

}  // namespace
}  // namespace engine::testing
