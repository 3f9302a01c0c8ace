// The animator helpers against a real Animator and controller file: timing by clip name or identifier,
// the play modes, presence tests, and waiting on a clip from a routine.

#include "core_extensions/extensions/animator_extensions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/register_animation_components.h"
#include "engine/animation/animation_system.h"
#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "tests/engine/core/scratch_assets.h"

namespace CoreExtensions {
namespace {

using engine::Animator;
using engine::Handle;

// Two clips named "Punch": the first one's length is the one that counts.
constexpr const char* kController = R"({
  "clips": [
    { "name": "Idle", "length": 2, "loop": true },
    { "name": "Punch", "length": 0.4 },
    { "name": "Punch", "length": 0.9 },
    { "name": "GetHit", "length": 0.6 }
  ],
  "states": [
    { "name": "Idle", "clip": "Idle" },
    { "name": "Punch", "clip": "Punch", "speed": 2 },
    { "name": "GetHit", "clip": "GetHit" }
  ]
})";

// Fixture for the tests on a running animator: each one starts on an object "Fighter" that has
// settled in Idle, with the controller above loaded from a real file.
class AnimatorExtensionsTest : public ::testing::Test {
protected:
    // Controllers load only from inside the assets folder.
    engine::ScratchAssets assets;
    // Declared after assets because members are built in declaration order and this one needs the
    // folder's root. Destruction runs the other way, so the harness goes before the folder.
    engine::Harness harness{1, assets.Root()};
    Animator* animator = nullptr;

    void SetUp() override {
        // The animation system and the component registration come first, then the animator, then
        // its controller, and one step at the end so that Idle is the current state when a test
        // begins.
        harness.GetRuntime().AddSystem<engine::AnimationSystem>();
        engine::RegisterAnimationComponents(harness.Components());
        animator = harness.GetScene().CreateObject("Fighter").AddComponent<Animator>();
        // A failed assertion here ends SetUp, and the test body is then skipped, so no test runs
        // on an animator without a controller.
        ASSERT_TRUE(animator->SetController(assets.Write("fighter.json", kController)));
        harness.Advance();
    }

    // Nothing played: still in Idle, no fade started.
    void ExpectUntouched() const {
        // Both checks are needed. During a fade the current state is still Idle, so the name alone
        // would miss a started CrossFade, and a Regular play starts no transition, so the second
        // check alone would miss that.
        EXPECT_EQ(animator->CurrentStateInfo().name, "Idle");
        EXPECT_FALSE(animator->IsInTransition());
    }
};

TEST_F(AnimatorExtensionsTest, DurationWithTheDefaultsGivesTheClipsLengthAndPlaysNothing) {
    // Captures from before the first call, so the check at the end covers both lookups: a plain
    // duration query must log nothing at all.
    engine::LogCapture log;
    EXPECT_FLOAT_EQ(AnimatorExtensions::Duration(animator, "Punch"), 0.4f);
    EXPECT_FLOAT_EQ(AnimatorExtensions::Duration(animator, "GetHit"), 0.6f);
    ExpectUntouched();
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimatorExtensionsTest, DurationWithCrossFadeFadesToTheStateAndGivesTheUnscaledClipLength) {
    // The Punch state plays at twice the rate; the clip's own length is what comes back.
    EXPECT_FLOAT_EQ(AnimatorExtensions::Duration(animator, "Punch", AnimationPlayType::CrossFade, 0.25f),
                    0.4f);
    // No step is taken after the call, so the fade is seen at its very start: Idle is still
    // current and Punch is only the next state.
    EXPECT_EQ(animator->CurrentStateInfo().name, "Idle");
    ASSERT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->NextStateInfo().name, "Punch");
    EXPECT_FLOAT_EQ(animator->TransitionDuration(), 0.5f);  // a quarter of Idle's 2 s
}

TEST_F(AnimatorExtensionsTest, DurationWithRegularPlaysTheStateAtOnce) {
    EXPECT_FLOAT_EQ(AnimatorExtensions::Duration(animator, "GetHit", AnimationPlayType::Regular), 0.6f);
    // The state has already changed without a harness step in between, and with no fade.
    EXPECT_EQ(animator->CurrentStateInfo().name, "GetHit");
    EXPECT_FALSE(animator->IsInTransition());
}

// One call to Duration that must leave the animator alone. The length it returns is a separate
// matter: a known clip still gives its length when the play type plays nothing.
struct Miss {
    const char* name;
    // Kept as a plain integer so that a case can hold values outside the enum; the test casts it
    // just before the call.
    int32_t playType;
    float expected;
};
// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter, so it has
// to stay in the same namespace as Miss.
void PrintTo(const Miss& miss, std::ostream* out) {
    *out << '"' << miss.name << "\" play type " << miss.playType;
}

// Takes WithParamInterface rather than TestWithParam because the fixture already derives from
// Test, and a second Test base would be ambiguous.
class DurationThatPlaysNothing : public AnimatorExtensionsTest, public ::testing::WithParamInterface<Miss> {};

TEST_P(DurationThatPlaysNothing, LeavesTheAnimatorAsItWas) {
    engine::LogCapture log;
    const Miss miss = GetParam();
    EXPECT_FLOAT_EQ(
        AnimatorExtensions::Duration(animator, miss.name, static_cast<AnimationPlayType>(miss.playType)),
        miss.expected);
    ExpectUntouched();
    // An empty log also shows that no unknown state was asked for, since the animator logs an
    // error for that.
    EXPECT_TRUE(log.Lines().empty());
}

// The first three cases use play types that would play, 1 and 2, but find no clip, so the result
// is 0 and the play step is not reached. The last three find Punch and return 0.4, but their play
// type starts nothing.
INSTANTIATE_TEST_SUITE_P(Cases, DurationThatPlaysNothing,
                         ::testing::Values(Miss{"punch", 2, 0.0f},   // letter case differs: no clip
                                           Miss{"PUNCH", 1, 0.0f},   //
                                           Miss{"Kick", 2, 0.0f},    // no such clip
                                           Miss{"Punch", 3, 0.4f},   // play type past CrossFade
                                           Miss{"Punch", -1, 0.4f},  // below DurationOnly
                                           Miss{"Punch", 0, 0.4f}));

TEST_F(AnimatorExtensionsTest, PlayAnimationByTypeFollowsTheModeValue) {
    // The calls that play nothing come first, because ExpectUntouched holds only while the
    // animator is still in its starting state.
    for (const int32_t outside : {-1, 3, 42}) {
        AnimatorExtensions::PlayAnimationByType(animator, "GetHit", static_cast<AnimationPlayType>(outside));
        ExpectUntouched();
    }
    AnimatorExtensions::PlayAnimationByType(animator, "GetHit", AnimationPlayType::DurationOnly);
    ExpectUntouched();
    // Uses the overload that takes a state identifier, which is the hash of the state's name.
    AnimatorExtensions::PlayAnimationByType(animator, engine::AnimationStateHash("GetHit"),
                                            AnimationPlayType::CrossFade);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(animator->TransitionDuration(), 0.2f);  // the default 0.1 of Idle's 2 s
    // Called while the fade to GetHit is still running: a Regular play drops that fade and jumps
    // to Punch. The 0.5 passed along starts no fade in this mode.
    AnimatorExtensions::PlayAnimationByType(animator, "Punch", AnimationPlayType::Regular, 0.5f);
    EXPECT_EQ(animator->CurrentStateInfo().name, "Punch");
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorExtensionsTest, DurationByIdMatchesTheClipsInstanceIdAndPlaysTheStateWithThatIdentifier) {
    // Clips are in file order, so index 1 is the 0.4 s Punch and index 2 the 0.9 s one. By name
    // only the first can be reached; by instance id the second can too.
    const int32_t punchClip = animator->Clips()[1]->InstanceId();
    EXPECT_FLOAT_EQ(AnimatorExtensions::Duration(animator, punchClip), 0.4f);
    EXPECT_FLOAT_EQ(AnimatorExtensions::Duration(animator, animator->Clips()[2]->InstanceId()), 0.9f);
    // A state's identifier is a hash of its name, not a clip's instance id: no clip, nothing played.
    EXPECT_FLOAT_EQ(AnimatorExtensions::Duration(animator, engine::AnimationStateHash("GetHit"),
                                                 AnimationPlayType::Regular),
                    0.0f);
    ExpectUntouched();
    // The clip is found by its id, and then the state with that same number is asked for; there is none.
    engine::LogCapture log;
    // The length comes from the clip lookup alone, so it is still 0.4 when the play request that
    // follows finds no state.
    EXPECT_FLOAT_EQ(AnimatorExtensions::Duration(animator, punchClip, AnimationPlayType::Regular), 0.4f);
    ExpectUntouched();
    EXPECT_EQ(log.Errors().size(), 1u);  // the animator's own line about the unknown state
}

TEST_F(AnimatorExtensionsTest, SafePlayAndSafeCrossFadeActOnlyOnAPresentAnimator) {
    engine::LogCapture log;
    // An unset handle and a plain nullptr both count as absent, for the name and the identifier
    // overloads alike. Each call must be silent, unlike PlayAnimationByType, which logs an error.
    const Handle<Animator> unset;
    AnimatorExtensions::SafePlay(unset, "Punch");
    AnimatorExtensions::SafePlay(unset, engine::AnimationStateHash("Punch"));
    AnimatorExtensions::SafeCrossFade(unset, "Punch");
    AnimatorExtensions::SafeCrossFade(nullptr, engine::AnimationStateHash("Punch"), 0.5f);
    EXPECT_TRUE(log.Lines().empty());

    // The same calls on a live animator do act, so the silence above is not just a helper that
    // does nothing.
    AnimatorExtensions::SafeCrossFade(animator, "GetHit");
    EXPECT_FLOAT_EQ(animator->TransitionDuration(), 0.2f);
    AnimatorExtensions::SafePlay(animator, engine::AnimationStateHash("Punch"));
    EXPECT_EQ(animator->CurrentStateInfo().name, "Punch");

    // The handle is taken while the animator is alive and then outlives it. This covers a third
    // kind of absence: a handle that was set but whose target has been destroyed.
    const Handle<Animator> kept = animator;
    harness.GetScene().DestroyImmediate(animator);
    AnimatorExtensions::SafePlay(kept, "Idle");
    AnimatorExtensions::SafeCrossFade(kept, "Idle", 0.3f);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimatorExtensionsTest, YieldDurationGivesAWaitOfTheClipsLengthOrNone) {
    // No clip gives an empty optional rather than a wait of 0 seconds. A state's hash is not a
    // clip's instance id, so the next call finds nothing either.
    EXPECT_FALSE(AnimatorExtensions::YieldDuration(animator, "punch").has_value());
    EXPECT_FALSE(
        AnimatorExtensions::YieldDuration(animator, engine::AnimationStateHash("Punch")).has_value());
    const std::optional<engine::Wait> byName = AnimatorExtensions::YieldDuration(animator, "Punch");
    ASSERT_TRUE(byName.has_value());
    EXPECT_EQ(byName->GetKind(), engine::Wait::Kind::Seconds);
    EXPECT_FLOAT_EQ(byName->GetSeconds(), 0.4f);
    const auto byId = AnimatorExtensions::YieldDuration(animator, animator->Clips()[3]->InstanceId());
    ASSERT_TRUE(byId.has_value());
    EXPECT_FLOAT_EQ(byId->GetSeconds(), 0.6f);
    ExpectUntouched();
    // The result is dropped on purpose: the fade starts in the call itself, not when the wait is
    // awaited.
    AnimatorExtensions::YieldDuration(animator, "Punch", AnimationPlayType::CrossFade, 0.5f);
    EXPECT_EQ(animator->NextStateInfo().name, "Punch");
}

// Waits on a clip the way a racer's punch does, and notes the game time when it resumes.
class Puncher : public engine::Component {
    ENGINE_COMPONENT("Puncher")
public:
    Handle<Animator> animator;
    std::string clip;
    // Negative means the routine has not resumed yet; the test resets it before starting the
    // routine again.
    double resumedAt = -1.0;

    Puncher() {
        // Ties the name that StartRoutine is given to a factory for the coroutine, so the two
        // strings must match.
        RegisterRoutine("PunchRoutine", [this] { return PunchRoutine(); });
    }
    engine::Routine PunchRoutine() {
        // The animator starts playing before the coroutine suspends. What is awaited is an
        // optional wait: with a value it lasts the clip's length, and when empty it lasts one
        // frame.
        co_await AnimatorExtensions::YieldDuration(animator, clip, AnimationPlayType::Regular);
        resumedAt = engine::Time::GameTime();
    }
};

TEST_F(AnimatorExtensionsTest, ARoutineWaitsTheClipsLengthOrOneFrameWhenThereIsNoClip) {
    auto* puncher = harness.GetScene().CreateObject("Puncher").AddComponent<Puncher>();
    puncher->animator = animator;
    puncher->clip = "GetHit";
    const double start = engine::Time::GameTime();
    puncher->StartRoutine("PunchRoutine");
    // StartRoutine runs the body up to its first wait at once, so the state has changed before any
    // time passes.
    EXPECT_EQ(animator->CurrentStateInfo().name, "GetHit");
    harness.AdvanceSeconds(0.55f);
    EXPECT_LT(puncher->resumedAt, 0.0);
    harness.AdvanceSeconds(0.1f);
    // GetHit lasts 0.6 s: nothing at 0.55 s, resumed by 0.65 s. A routine resumes only on a frame,
    // so the time may be off by up to one frame of 1/60 s, plus rounding.
    EXPECT_NEAR(puncher->resumedAt - start, 0.6, 1.0 / 60.0 + 1e-6);

    puncher->clip = "Missing";
    puncher->resumedAt = -1.0;
    puncher->StartRoutine("PunchRoutine");
    // Still negative right after the start: without a clip the routine does suspend instead of
    // running straight through.
    EXPECT_LT(puncher->resumedAt, 0.0);
    const double before = engine::Time::GameTime();
    harness.Advance();
    EXPECT_NEAR(puncher->resumedAt, before + 1.0 / 60.0, 1e-6);
}

TEST_F(AnimatorExtensionsTest, MisuseWithoutAnAnimatorOrAControllerLogsOneLineAndGivesNothing) {
    engine::LogCapture log;
    // This animator is never given a controller, so it is present but has no clips to search.
    auto* bare = harness.GetScene().CreateObject("Bare").AddComponent<Animator>();
    EXPECT_FLOAT_EQ(AnimatorExtensions::Duration(nullptr, "Punch"), 0.0f);
    EXPECT_FLOAT_EQ(AnimatorExtensions::Duration(bare, "Punch"), 0.0f);
    EXPECT_FALSE(AnimatorExtensions::YieldDuration(nullptr, 7).has_value());
    EXPECT_FALSE(AnimatorExtensions::YieldDuration(bare, "Punch").has_value());
    AnimatorExtensions::PlayAnimationByType(nullptr, "Punch", AnimationPlayType::Regular);
    AnimatorExtensions::PlayAnimationByType(nullptr, "Punch",
                                            AnimationPlayType::DurationOnly);  // touches nothing
    // Six calls give five lines, since DurationOnly returns before the animator is looked at.
    // Comparing whole lists fixes the order too, and shows that YieldDuration reports under its
    // own name, not as Duration.
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "AnimatorExtensions.Duration: the animator is absent; 0 seconds",
                  "AnimatorExtensions.Duration: the animator on 'Bare' runs no controller asset; "
                  "0 seconds",
                  "AnimatorExtensions.YieldDuration: the animator is absent; no wait",
                  "AnimatorExtensions.YieldDuration: the animator on 'Bare' runs no controller asset; "
                  "no wait",
                  "AnimatorExtensions.PlayAnimationByType: the animator is absent; nothing is played",
              }));
}

}  // namespace
}  // namespace CoreExtensions
