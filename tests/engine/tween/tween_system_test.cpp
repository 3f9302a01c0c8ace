// Tweens in the running frame loop: values and callback order, the shortest turn, kills, destroyed
// targets, routines waiting on tweens, time scale and misuse.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween_system.h"

namespace engine {
namespace {

// Stands in for a UI image: one float property that a value tween drives, as a fade drives alpha.
class Fader : public Component {
    ENGINE_COMPONENT("Fader")
public:
    // The value tween test starts from this 0.2, so halfway to 1 it expects 0.6.
    float alpha = 0.2f;
    int writes = 0;
};

// Turns its object through a tween and records when the routine resumes.
class Turner : public Component {
    ENGINE_COMPONENT("Turner")
public:
    // Minus one means that the event has not happened. The test with a killed tween relies on
    // completedFrame still holding it at the end.
    int64_t completedFrame = -1;
    int64_t resumedFrame = -1;
    Tween tween;
    glm::quat rotationAtResume{1.0f, 0.0f, 0.0f, 0.0f};

    Turner() {
        // The tests start these routines by name, so each must be registered under the string that
        // is passed to StartRoutine.
        RegisterRoutine("TurnRoutine", [this] { return TurnRoutine(); });
        RegisterRoutine("WaitOnEmptyRoutine", [this] { return WaitOnEmptyRoutine(); });
    }

    // Starts a half turn of 0.1 s and suspends until the tween ends, whether it completes or is
    // killed. The completion callback and the code after the wait note their frames separately, so
    // a test can compare the two. The rotation is stored on resuming, to show what the routine
    // sees at that moment.
    Routine TurnRoutine() {
        tween =
            TweenRotation(GetTransform(), QuaternionFromEuler({0.0f, 180.0f, 0.0f}), 0.1f).OnComplete([this] {
                completedFrame = Time::FrameCount();
            });
        co_await tween.WaitForCompletion();
        resumedFrame = Time::FrameCount();
        rotationAtResume = GetTransform().Rotation();
    }
    Routine WaitOnEmptyRoutine() {
        // A default handle refers to no tween, so there is nothing to wait for, yet the routine
        // must still resume.
        co_await Tween().WaitForCompletion();
        resumedFrame = Time::FrameCount();
    }
};

// Angle between two rotations (degrees), whichever sign their quaternions carry.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped. The cap at 1 matters because rounding can push the product slightly above it, and
    // acos would then return NaN. The dot product is the cosine of half the angle, hence the
    // doubling below: for a 90° turn it is cos(45°).
    const float cosine = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(cosine));
}

glm::quat Yaw(float degrees) {
    return QuaternionFromEuler({0.0f, degrees, 0.0f});
}

// Three decimals hide the small rounding errors of the accumulated time, so whole traces can be
// compared as exact strings.
std::string Format(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f", static_cast<double>(value));
    return text;
}

class TweenTest : public ::testing::Test {
protected:
    // Members are initialized in the order they are declared, and each one below is reached
    // through the one before or through the harness, so the harness must stay first.
    Harness harness;
    TweenSystem& tweens = harness.GetRuntime().AddSystem<TweenSystem>();
    GameObject& body = harness.GetScene().CreateObject("Body");
    Transform& transform = body.GetTransform();
};

TEST_F(TweenTest, FloatTweenCallsBackWithEachValueThenCompletesOnce) {
    std::vector<std::string> trace;
    const Tween tween = TweenFloat(0.0f, 6.0f, 0.1f, [&](float value) { trace.push_back(Format(value)); })
                            .SetEase(TweenEase::Linear)
                            .OnUpdate([&] { trace.push_back("update"); })
                            .OnComplete([&] { trace.push_back("complete"); });
    // A handle tests as true while its tween runs and as false once it has ended; IsCompleted()
    // and State() then tell how it ended.
    EXPECT_TRUE(tween);
    EXPECT_TRUE(trace.empty()) << "nothing is written before the first update";
    harness.Advance(10);  // 0.1 s is six frames of 1/60 s; the rest must add nothing
    // From 0 to 6 in six linear frames is 1 per frame. In each frame the value is written before
    // the update callback runs, and the completion follows the last update.
    const std::vector<std::string> expected = {"1.000",  "update", "2.000",   "update", "3.000",
                                               "update", "4.000",  "update",  "5.000",  "update",
                                               "6.000",  "update", "complete"};
    EXPECT_EQ(trace, expected);
    EXPECT_FALSE(tween);
    EXPECT_TRUE(tween.IsCompleted());
    EXPECT_EQ(tween.State(), TweenState::Completed);
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenTest, ATweenWithoutACurveEasesOutQuadratically) {
    std::vector<float> values;
    // The returned handle is dropped at once; the tween runs on without it.
    TweenFloat(0.0f, 1.0f, 0.1f, [&](float value) { values.push_back(value); });
    harness.Advance(3);
    ASSERT_EQ(values.size(), 3u);
    // Out-quad, 1 - (1 - t)^2, at t = 1/6, 2/6 and 3/6 of the way.
    EXPECT_NEAR(values[0], 11.0f / 36.0f, 1e-5f);
    // In numbers: 1 - (5/6)² = 11/36, 1 - (4/6)² = 5/9 and 1 - (1/2)² = 0.75.
    EXPECT_NEAR(values[1], 5.0f / 9.0f, 1e-5f);
    EXPECT_NEAR(values[2], 0.75f, 1e-5f);
}

TEST_F(TweenTest, ZeroDurationWritesTheEndAndCompletesOnTheFirstUpdate) {
    std::vector<std::string> trace;
    TweenFloat(3.0f, 7.0f, 0.0f, [&](float value) {
        trace.push_back(Format(value));
    }).OnUpdate([&] {
          trace.push_back("update");
      }).OnComplete([&] { trace.push_back("complete"); });
    // The start value 3 must not appear, since a tween without length goes straight to its end.
    // The two extra frames show that it does so only once.
    harness.Advance(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"7.000", "update", "complete"}));
}

struct TurnCase {
    const char* name;
    float startYaw;        // (degrees)
    float targetYaw;       // (degrees)
    bool isTargetNegated;  // the same rotation written as -q
    float halfwayYaw;      // (degrees), the midpoint of the short way
};

// GoogleTest calls this to print a parameter, so a failure shows the case name in place of the raw
// bytes of the struct.
void PrintTo(const TurnCase& turn, std::ostream* out) {
    *out << turn.name;
}

// Joins the tween fixture with a parameter, so each turn runs against a fresh harness and body.
class ShortestTurn : public TweenTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(ShortestTurn, TakesTheShortWayAndEndsExactlyAtTheTarget) {
    const TurnCase& turn = GetParam();
    transform.SetRotation(Yaw(turn.startYaw));
    const glm::quat start = transform.Rotation();
    // Negating the quaternion changes all four components but not the rotation. Interpolating
    // towards it without regard to sign would go the long way round.
    const glm::quat target = turn.isTargetNegated ? -Yaw(turn.targetYaw) : Yaw(turn.targetYaw);
    const float shortAngle = AngleBetween(start, target);
    // With a linear curve, 0.2 s is twelve equal steps, which puts frame 6 exactly halfway.
    TweenRotation(transform, target, 0.2f).SetEase(TweenEase::Linear);

    for (int frame = 1; frame <= 12; ++frame) {
        harness.Advance();
        const glm::quat now = transform.Rotation();
        // On the short arc, the way done and the way left add up to the short angle.
        EXPECT_NEAR(AngleBetween(start, now) + AngleBetween(now, target), shortAngle, 0.05f)
            << "frame " << frame;
        // The midpoint tells the two ways apart. From 170° to 190° the short way passes 180° here,
        // while the long way would pass 0°.
        if (frame == 6) {
            EXPECT_LT(AngleBetween(now, Yaw(turn.halfwayYaw)), 0.05f);
        }
    }
    const glm::quat end = transform.Rotation();
    // The components are compared, not the angle, so the tween must end on the target as it was
    // given, sign included. For the negated case the expected result is the negated quaternion.
    const glm::quat expected = glm::normalize(target);
    EXPECT_FLOAT_EQ(end.x, expected.x);
    EXPECT_FLOAT_EQ(end.y, expected.y);
    EXPECT_FLOAT_EQ(end.z, expected.z);
    EXPECT_FLOAT_EQ(end.w, expected.w);
}

// The midpoints follow the shorter arc: from 0° to 270° it is a quarter turn back, so halfway is
// -45°, written as 315°. The lambda turns each case name into part of the test name, so the names
// must be unique and hold only characters allowed there.
INSTANTIATE_TEST_SUITE_P(Turns, ShortestTurn,
                         ::testing::Values(TurnCase{"AcrossZeroDownwards", 10.0f, 350.0f, false, 0.0f},
                                           TurnCase{"AcrossZeroUpwards", 350.0f, 10.0f, false, 0.0f},
                                           TurnCase{"NegatedTarget", 0.0f, 90.0f, true, 45.0f},
                                           TurnCase{"AcrossTheBack", 170.0f, 190.0f, false, 180.0f},
                                           TurnCase{"ThreeQuartersIsAQuarterBack", 0.0f, 270.0f, false,
                                                    315.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, RotationTargetsTheWorldRotationUnderARotatedParent) {
    GameObject& child = harness.GetScene().CreateObject("Child", &transform);
    // With the parent turned by 90°, a world target of 180° leaves 90° for the child's local
    // rotation. Writing the target into the local rotation would end at 270° in the world and fail
    // both checks.
    transform.SetRotation(Yaw(90.0f));
    Transform& childTransform = child.GetTransform();
    const glm::quat target = Yaw(180.0f);
    TweenRotation(childTransform, target, 0.1f);
    harness.Advance(6);
    EXPECT_LT(AngleBetween(childTransform.Rotation(), target), 1e-3f);
    EXPECT_LT(AngleBetween(childTransform.LocalRotation(), Yaw(90.0f)), 1e-3f);
}

TEST_F(TweenTest, ScaleShrinksUniformlyAlongTheCurveToExactlyTheTarget) {
    // The grass shrink: to 0 over 0.75 s with out-sine; a third of the way in, sin(30°) of it is done.
    TweenScale(transform, 0.0f, 0.75f).SetEase(TweenEase::OutSine);
    // Fifteen frames are 0.25 s, a third of the duration. Half of the way from 1 to 0 is done by
    // then, which leaves a scale of 0.5.
    harness.Advance(15);
    EXPECT_NEAR(transform.LocalScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(transform.LocalScale().y, 0.5f, 1e-4f);
    EXPECT_NEAR(transform.LocalScale().z, 0.5f, 1e-4f);
    // Thirty more frames make 45, the full 0.75 s. The comparison is exact, so the last write has
    // to be the target itself and not a value close to it.
    harness.Advance(30);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(0.0f));
}

TEST_F(TweenTest, ValueTweenStartsFromTheCurrentValueAndEndsAtTheTarget) {
    auto* fader = body.AddComponent<Fader>();
    TweenValue(
        *fader, [fader] { return fader->alpha; }, [fader](float alpha) { fader->alpha = alpha; }, 1.0f, 0.1f)
        .SetEase(TweenEase::Linear);
    fader->alpha = 0.5f;  // read at the start only: later changes do not move the start point
    harness.Advance(3);
    // Halfway from 0.2 to 1 is 0.6. Had the start been read after the change to 0.5, this would be
    // 0.75.
    EXPECT_NEAR(fader->alpha, 0.6f, 1e-5f);
    harness.Advance(3);
    EXPECT_EQ(fader->alpha, 1.0f);
}

TEST_F(TweenTest, KillTweensOfStopsThatTargetsTweensWhereTheyStandWithoutCompleting) {
    GameObject& other = harness.GetScene().CreateObject("Other");
    int completions = 0;
    int plainValues = 0;
    float otherValue = 0.0f;
    const Tween turn = TweenRotation(transform, Yaw(90.0f), 0.2f).OnComplete([&] { ++completions; });
    const Tween grow = TweenScale(transform, 2.0f, 0.2f).OnComplete([&] { ++completions; });
    // This tween names no target and the next one names another object, so killing by the body's
    // transform must leave both running.
    const Tween plain = TweenFloat(0.0f, 1.0f, 0.2f, [&](float) { ++plainValues; });
    const Tween elsewhere = TweenFloat(other, 0.0f, 1.0f, 0.2f, [&](float value) { otherValue = value; });
    // Three of twelve frames: both transform tweens are under way but far from done when they are
    // killed.
    harness.Advance(3);

    EXPECT_EQ(KillTweensOf(body), 0) << "the object is not its transform";
    EXPECT_TRUE(turn);
    EXPECT_EQ(KillTweensOf(transform), 2);
    EXPECT_FALSE(turn);
    EXPECT_FALSE(grow);
    EXPECT_EQ(turn.State(), TweenState::Killed);
    const glm::quat partial = transform.Rotation();
    const glm::vec3 partialScale = transform.LocalScale();
    // The two limits show that the rotation stopped in between: it neither snapped back to the
    // start nor jumped to the target.
    EXPECT_GT(AngleBetween(partial, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), 1.0f);
    EXPECT_LT(AngleBetween(partial, Yaw(90.0f)), 89.0f);

    harness.Advance(20);
    EXPECT_EQ(completions, 0);
    // Exact equality is right here, because a killed tween must not write again, not even the same
    // value with a rounding error.
    EXPECT_EQ(transform.Rotation(), partial);
    EXPECT_EQ(transform.LocalScale(), partialScale);
    EXPECT_TRUE(plain.IsCompleted());
    // The tween lasts 0.2 s, or twelve frames, and must get one value in each of them although
    // others were killed partway.
    EXPECT_EQ(plainValues, 12);
    EXPECT_TRUE(elsewhere.IsCompleted());
    EXPECT_EQ(otherValue, 1.0f);
}

TEST_F(TweenTest, KillingItselfFromItsUpdateCallbackSkipsTheCompletion) {
    auto* fader = body.AddComponent<Fader>();
    int updates = 0;
    int completions = 0;
    // The setter does nothing; the fader is passed only as the target, so that the callback can
    // find this tween through KillTweensOf.
    TweenFloat(*fader, 0.0f, 1.0f, 0.1f, [](float) {})
        .OnUpdate([&] {
            if (++updates == 6)
                KillTweensOf(*fader);  // the last update: it would complete right after
        })
        .OnComplete([&] { ++completions; });
    harness.Advance(10);
    EXPECT_EQ(updates, 6);
    EXPECT_EQ(completions, 0);
}

// The ways in which a target can go away. The first three are carried out by the test between
// frames, the last by the tween's own update callback while the system is still working on it.
enum class Destruction : int32_t { Immediate = 0, EndOfFrame = 1, ComponentOnly = 2, InsideLastUpdate = 3 };

class DestroyedTarget : public TweenTest, public ::testing::WithParamInterface<Destruction> {};

// Starts a six-frame fade, removes its target in the way the parameter names, and expects the
// tween to end as killed, with no completion call.
TEST_P(DestroyedTarget, EndsQuietly) {
    auto* fader = body.AddComponent<Fader>();
    int updates = 0;
    int completions = 0;
    const Tween fade = TweenValue(
                           *fader, [fader] { return fader->alpha; },
                           [fader](float alpha) {
                               fader->alpha = alpha;
                               ++fader->writes;
                           },
                           1.0f, 0.1f)
                           .OnUpdate([&] {
                               ++updates;
                               // The sixth update is the last of this 0.1 s tween, so the target
                               // disappears just before the completion would be called.
                               if (GetParam() == Destruction::InsideLastUpdate && updates == 6) {
                                   harness.GetScene().DestroyImmediate(&body);
                               }
                           })
                           .OnComplete([&] { ++completions; });
    harness.Advance(2);
    switch (GetParam()) {
        case Destruction::Immediate:
            harness.GetScene().DestroyImmediate(&body);
            break;
        case Destruction::EndOfFrame:
            harness.GetScene().Destroy(&body);  // still present for the rest of this frame
            break;
        case Destruction::ComponentOnly:
            harness.GetScene().DestroyImmediate(fader);
            break;
        case Destruction::InsideLastUpdate:
            break;
    }
    // Taken after the destruction call but before another frame runs, so that the check below
    // counts only the updates that come later.
    const int updatesBefore = updates;
    harness.Advance(20);  // memory of the destroyed target is freed meanwhile
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(fade);
    EXPECT_EQ(fade.State(), TweenState::Killed);
    // The handle outlives both tween and target. It must then report no target, not the address of
    // a destroyed one.
    EXPECT_EQ(fade.Target(), nullptr);
    if (GetParam() == Destruction::InsideLastUpdate) {
        EXPECT_EQ(updates, 6);
    } else {
        // Destroy() takes effect at the end of the next frame, so the tween gets one more update
        // there. After the immediate forms it gets none.
        EXPECT_EQ(updates, updatesBefore + (GetParam() == Destruction::EndOfFrame ? 1 : 0));
    }
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, DestroyedTarget,
                         ::testing::Values(Destruction::Immediate, Destruction::EndOfFrame,
                                           Destruction::ComponentOnly, Destruction::InsideLastUpdate));

TEST_F(TweenTest, ATweenOfAnAlreadyDestroyedTargetNeverStarts) {
    auto* fader = body.AddComponent<Fader>();
    harness.GetScene().DestroyImmediate(&body);
    int getterCalls = 0;
    const Tween fade = TweenValue(
        *fader,
        [&] {
            ++getterCalls;
            return 0.0f;
        },
        [&](float) { ++fader->writes; }, 1.0f, 0.1f);
    const Tween turn = TweenRotation(transform, Yaw(90.0f), 0.1f);
    EXPECT_FALSE(fade);
    EXPECT_FALSE(turn);
    // For a live target the getter is read while the tween is being created. A count of zero shows
    // that the destroyed target is noticed before that read.
    EXPECT_EQ(getterCalls, 0);
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenTest, ARoutineWaitingOnATweenResumesOnTheFrameAfterItCompletes) {
    auto* turner = body.AddComponent<Turner>();
    turner->StartRoutine("TurnRoutine");
    // Ten frames leave room for the six of the tween and for the resume one frame later.
    harness.Advance(10);
    ASSERT_GT(turner->completedFrame, 0);
    // The wait ends one frame after the completion callback, not within the same frame, and the
    // routine then finds the finished rotation.
    EXPECT_EQ(turner->resumedFrame, turner->completedFrame + 1);
    EXPECT_LT(AngleBetween(turner->rotationAtResume, Yaw(180.0f)), 1e-3f);
}

TEST_F(TweenTest, ARoutineWaitingOnAKilledTweenResumesTooAndTheCompletionNeverComes) {
    auto* turner = body.AddComponent<Turner>();
    turner->StartRoutine("TurnRoutine");
    // Two of the six frames have run, so the tween is still active when it is killed.
    harness.Advance(2);
    KillTweensOf(transform);
    const int64_t killFrame = Time::FrameCount();
    harness.Advance(3);
    // A kill ends the wait with the same delay as a completion. Without this, a routine would hang
    // for good once its tween was killed.
    EXPECT_EQ(turner->resumedFrame, killFrame + 1);
    EXPECT_EQ(turner->completedFrame, -1);
}

TEST_F(TweenTest, WaitingOnAnEmptyHandleResumesOnTheNextFrame) {
    auto* turner = body.AddComponent<Turner>();
    harness.Advance();
    turner->StartRoutine("WaitOnEmptyRoutine");
    // The routine is started between two frames, so this is the number of the frame that has just
    // run, and the resume is expected in the one after it.
    const int64_t startFrame = Time::FrameCount();
    harness.Advance(2);
    EXPECT_EQ(turner->resumedFrame, startFrame + 1);
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensAndTheirCallbacks) {
    float value = -1.0f;
    int updates = 0;
    const Tween tween =
        TweenFloat(0.0f, 1.0f, 0.5f, [&](float v) { value = v; }).SetEase(TweenEase::Linear).OnUpdate([&] {
            ++updates;
        });
    // Six frames are 0.1 s of the 0.5 s, so the tween is a fifth done when time stops.
    harness.Advance(6);
    const float frozenValue = value;
    Time::SetTimeScale(0.0f);
    // These 120 frames would be two seconds at normal speed, far more than the tween needs, yet
    // neither its value nor its update count may change.
    harness.Advance(120);
    EXPECT_EQ(value, frozenValue);
    EXPECT_EQ(updates, 6);
    EXPECT_TRUE(tween);
    Time::SetTimeScale(2.0f);  // the remaining 0.4 s of game time in 12 frames
    harness.Advance(12);
    EXPECT_TRUE(tween.IsCompleted());
    // Six updates before the freeze and twelve after it. At double speed a frame counts for 1/30
    // s, so twelve of them cover the remaining 0.4 s.
    EXPECT_EQ(updates, 18);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, ATweenStartedFromACompletionCallbackFirstAdvancesOnTheNextFrame) {
    std::vector<int64_t> secondTweenFrames;
    int64_t firstCompletedFrame = -1;
    TweenFloat(0.0f, 1.0f, 0.0f, [](float) {}).OnComplete([&] {
        firstCompletedFrame = Time::FrameCount();
        // Started while the system is in the middle of its update for frame 1. Its 0.05 s are
        // three frames, expected as 2, 3 and 4; if it were advanced in the frame that created it,
        // they would be 1, 2 and 3.
        TweenFloat(0.0f, 1.0f, 0.05f, [&](float) { secondTweenFrames.push_back(Time::FrameCount()); });
    });
    harness.Advance(6);
    ASSERT_EQ(firstCompletedFrame, 1);
    EXPECT_EQ(secondTweenFrames, (std::vector<int64_t>{2, 3, 4}));
}

TEST_F(TweenTest, ASceneReloadKillsEveryTweenPlainFloatsToo) {
    int plainValues = 0;
    int completions = 0;
    const Tween plain =
        TweenFloat(0.0f, 1.0f, 1.0f, [&](float) { ++plainValues; }).OnComplete([&] { ++completions; });
    const Tween turn = TweenRotation(transform, Yaw(90.0f), 1.0f).OnComplete([&] { ++completions; });
    harness.Advance(2);
    // This only asks for the reload; it is carried out during the next Advance. The count of
    // values is read after that frame, so the test makes no claim about a write within it.
    harness.GetRuntime().RequestSceneReload();
    harness.Advance();
    const int valuesAtReload = plainValues;
    // Both tweens last 60 frames, so 90 more would have completed them had they survived the
    // reload.
    harness.Advance(90);
    EXPECT_FALSE(plain);
    EXPECT_FALSE(turn);
    EXPECT_EQ(plainValues, valuesAtReload);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenTest, AValueTweenWithoutASetterIsRefusedWithOneLine) {
    LogCapture log;
    auto* fader = body.AddComponent<Fader>();
    // Only the setter is missing here. The call must return an empty handle and log exactly one
    // error, without a failure on a later frame.
    const Tween tween = TweenValue(
        *fader, [fader] { return fader->alpha; }, nullptr, 1.0f, 0.1f);
    EXPECT_FALSE(tween);
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"Cannot start a value tween: it needs both a getter and a setter"});
}

// Uses a bare harness, because the TweenTest fixture would add the very system whose absence is
// tested.
TEST(TweenWithoutSystem, StartingOrKillingLogsOneLineAndGivesAnEmptyHandle) {
    Harness harness;
    Transform& transform = harness.GetScene().CreateObject("Body").GetTransform();
    LogCapture log;
    // The chained calls act on an empty handle. They must do nothing and log nothing, so that the
    // failed start accounts for a single line.
    const Tween tween =
        TweenRotation(transform, Yaw(90.0f), 0.1f).SetEase(TweenEase::Linear).OnComplete([] {});
    EXPECT_FALSE(tween);
    EXPECT_EQ(tween.Target(), nullptr);
    // Killing through an empty handle is silent as well; the second expected line comes from
    // KillTweensOf, which needs the system to search for a target.
    tween.Kill();
    EXPECT_EQ(KillTweensOf(transform), 0);
    const std::vector<std::string> expected = {
        "Cannot start a tween: the runtime has no TweenSystem (add it with AddSystem<TweenSystem>())",
        "Cannot kill tweens: the runtime has no TweenSystem (add it with AddSystem<TweenSystem>())"};
    EXPECT_EQ(log.Errors(), expected);
    harness.Advance(10);
    // The body was never turned, so its rotation must still be exactly the identity after ten
    // frames.
    EXPECT_EQ(transform.Rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace engine
