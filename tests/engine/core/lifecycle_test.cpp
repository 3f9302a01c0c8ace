// Lifecycle order within one frame, activation, destruction and handles.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "engine/core/time.h"
#include "engine/testing/harness.h"
#include "tests/engine/core/routine_timing_support.h"

namespace engine {
namespace {

// Runs the engine headless, frame by frame, and checks in which order and how often components and
// systems are called. Probe and PhaseSystem write short tags through Trace into one vector, which
// a test then compares whole, counts or searches. The shared traceSink links them to that vector:
// the fixture sets it before a test body and clears it afterwards. Many tests clear the trace just
// before the step they look at, so that earlier creation and activation entries stay out. The
// parameterised tests repeat the timing checks at four frame rates against a 20 ms physics step.
std::vector<std::string>* traceSink = nullptr;
void Trace(const std::string& entry) {
    if (traceSink != nullptr)
        traceSink->push_back(entry);
}

// Each hook writes the label plus a suffix, such as "a.start", so two probes in one trace stay
// apart and a missing or doubled call shows up in a count.
class Probe : public Component {
    ENGINE_COMPONENT("Probe")
public:
    // On an object that is inactive when the probe is added, OnCreate runs later and so carries
    // the label set by then, which lets a test count "child.create".
    std::string label = "probe";
    void OnCreate() override { Trace(label + ".create"); }
    void OnStart() override { Trace(label + ".start"); }
    void OnPhysicsStep() override { Trace(label + ".step"); }
    void OnFrame() override { Trace(label + ".frame"); }
    void OnLateFrame() override { Trace(label + ".late"); }
    void OnActivated() override { Trace(label + ".activated"); }
    void OnDeactivated() override { Trace(label + ".deactivated"); }
    void OnDestroyed() override { Trace(label + ".destroyed"); }
};

// Marks the system phases in the same trace.
class PhaseSystem : public System {
public:
    void OnFrameBegin() override { Trace("input"); }
    void OnPhysicsStep(float) override { Trace("world"); }
    void OnFrameUpdate(float) override { Trace("tweens"); }
    void OnAnimate(float) override { Trace("animate"); }
    void OnFrameEnd() override { Trace("end"); }
};

// Destroys at once rather than at the end of the frame, so the target vanishes while the per-frame
// calls are still going round.
class Destroyer : public Component {
    ENGINE_COMPONENT("Destroyer")
public:
    Handle<GameObject> victim;
    void OnFrame() override { GetScene().DestroyImmediate(victim.Get()); }
};

// Switches another object on when its own object comes on, in the middle of that object's activation.
class Switcher : public Component {
    ENGINE_COMPONENT("Switcher")
public:
    Handle<GameObject> other;
    void OnActivated() override {
        if (GameObject* target = other.Get())
            target->SetActive(true);
    }
};

// Both hooks ask the same Time::DeltaTime(), so the two lists show that its answer depends on the
// phase it is called from.
class DeltaReader : public Component {
    ENGINE_COMPONENT("DeltaReader")
public:
    std::vector<float> stepDeltas;
    std::vector<float> frameDeltas;
    void OnPhysicsStep() override { stepDeltas.push_back(Time::DeltaTime()); }
    void OnFrame() override { frameDeltas.push_back(Time::DeltaTime()); }
};

class LifecycleTest : public ::testing::Test {
protected:
    Harness harness;
    std::vector<std::string> trace;
    void SetUp() override {
        traceSink = &trace;
        harness.GetRuntime().AddSystem<PhaseSystem>();
    }
    // Members are destroyed in reverse order, so trace goes before harness. Clearing the sink here
    // keeps an OnDestroyed that runs during the harness's own destruction from writing into a dead
    // vector.
    void TearDown() override { traceSink = nullptr; }
    Probe* AddProbe(const std::string& label, Transform* parent = nullptr) {
        GameObject& object = harness.GetScene().CreateObject(label, parent);
        auto* probe = object.AddComponent<Probe>();
        probe->label = label;
        return probe;
    }
};

TEST_F(LifecycleTest, OneFrameRunsThePhasesInHouseOrder) {
    AddProbe("a");
    trace.clear();
    harness.GetRuntime().SetHeadlessDelta(0.02f);  // exactly one physics step
    Probe* probe = harness.GetScene().Roots()[0]->GetComponent<Probe>();
    // This lambda has no captures, so its coroutine can outlive the temporary closure. The body
    // reaches its first wait without tracing and writes only when it is resumed.
    probe->StartRoutine(
        []() -> Routine {
            while (true) {
                co_await Wait::NextPhysicsStep();
                Trace("step-waiter");
            }
        }(),
        "StepWaiter");
    probe->StartRoutine(
        []() -> Routine {
            while (true) {
                co_await Wait::NextFrame();
                Trace("frame-waiter");
            }
        }(),
        "FrameWaiter");
    harness.Advance();
    // One 0.02 s frame holds one physics step, so the per-step group appears once. Waiters come
    // after the component calls of their phase: the step waiter after "world", the frame waiter
    // between OnFrame and the tweens. OnStart precedes even the first physics step.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"input", "a.start", "a.step", "world", "step-waiter", "a.frame",
                                        "frame-waiter", "tweens", "animate", "a.late", "end"}));
}

TEST_F(LifecycleTest, CreateRunsAtOnceAndStartBeforeTheFirstFrame) {
    AddProbe("a");
    // The label is set after AddComponent returns, so creation still carries the default one.
    EXPECT_EQ(trace, (std::vector<std::string>{"probe.create", "probe.activated"}));
    trace.clear();
    harness.Advance();
    harness.Advance();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.start"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.frame"), 2);
}

TEST_F(LifecycleTest, ComponentsAddedDuringAFrameWaitForTheNextOne) {
    Probe* spawner = AddProbe("spawner");
    harness.Advance();
    bool spawned = false;
    // A named lambda: the coroutine keeps using its captures after the call returns.
    auto spawn = [&]() -> Routine {
        // Resumes after the OnFrame calls of the frame and before the late ones, so the new probe
        // appears while a late phase is still to come.
        co_await Wait::NextFrame();
        AddProbe("late");
        spawned = true;
    };
    spawner->StartRoutine(spawn(), "Spawn");
    trace.clear();
    harness.Advance();
    // Without this the two zero counts below would also hold if the routine had never run.
    ASSERT_TRUE(spawned);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "late.frame"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "late.late"), 0);
    trace.clear();
    harness.Advance();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "late.start"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "late.frame"), 1);
}

TEST_F(LifecycleTest, InactiveParentSilencesChildrenAndCreationWaitsForActivation) {
    Probe* parent = AddProbe("parent");
    parent->GetGameObject().SetActive(false);
    Probe* child = AddProbe("child", &parent->GetTransform());
    EXPECT_FALSE(child->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(child->GetGameObject().ActiveSelf());
    trace.clear();
    harness.Advance(2);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "child.frame"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "child.create"), 0);
    parent->GetGameObject().SetActive(true);
    // No Advance comes between, so OnCreate has to run inside SetActive itself.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "child.create"), 1);
    EXPECT_TRUE(child->GetGameObject().ActiveInHierarchy());
}

TEST_F(LifecycleTest, AnActivationThatSwitchesOnAnotherTreeLeavesBothTreesWhole) {
    // The inner tree is wide enough that its walk outgrows whatever room the outer walk left.
    constexpr int kInnerChildren = 40;
    Probe* outer = AddProbe("outer");
    outer->GetGameObject().SetActive(false);
    Probe* first = AddProbe("first", &outer->GetTransform());
    Probe* second = AddProbe("second", &outer->GetTransform());
    Probe* secondChild = AddProbe("secondChild", &second->GetTransform());
    Probe* inner = AddProbe("inner");
    inner->GetGameObject().SetActive(false);
    std::vector<Probe*> innerChildren;
    for (int i = 0; i < kInnerChildren; ++i)
        innerChildren.push_back(AddProbe("inner" + std::to_string(i), &inner->GetTransform()));
    Probe* innerGrandchild = AddProbe("innerGrandchild", &innerChildren.back()->GetTransform());
    // The probe was added to this object before the switcher, so "first.activated" is written
    // before the inner tree starts.
    first->GetGameObject().AddComponent<Switcher>()->other = &inner->GetGameObject();
    // Outer and inner were active for a moment when they were made, and those "probe.activated"
    // entries would pass the suffix filter below.
    trace.clear();

    outer->GetGameObject().SetActive(true);

    // The inner tree runs to its end inside the activation of first, and only then does the outer
    // walk go on with second. That makes 3 + 40 + 1 + 2 = 46 entries.
    std::vector<std::string> expected = {"outer.activated", "first.activated", "inner.activated"};
    for (int i = 0; i < kInnerChildren; ++i)
        expected.push_back("inner" + std::to_string(i) + ".activated");
    expected.push_back("innerGrandchild.activated");
    expected.push_back("second.activated");
    expected.push_back("secondChild.activated");
    std::vector<std::string> activations;
    // Objects built under an inactive parent are also created during this call, so the trace holds
    // ".create" entries that are filtered out here.
    std::copy_if(trace.begin(), trace.end(), std::back_inserter(activations),
                 [](const std::string& entry) { return entry.ends_with(".activated"); });
    EXPECT_EQ(activations, expected);
    EXPECT_TRUE(secondChild->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(innerGrandchild->GetGameObject().ActiveInHierarchy());
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDeactivates) {
    Probe* holder = AddProbe("holder");
    holder->GetGameObject().SetActive(false);
    Probe* mover = AddProbe("mover");
    trace.clear();
    mover->GetTransform().SetParent(&holder->GetTransform());
    // Comparing the whole trace shows that the callback comes once, at the moment of the move,
    // with no frame needed.
    EXPECT_EQ(trace, std::vector<std::string>{"mover.deactivated"});
    EXPECT_FALSE(mover->IsActiveAndEnabled());
}

TEST_F(LifecycleTest, DisabledComponentGetsNoCallsButItsObjectStaysActive) {
    Probe* probe = AddProbe("a");
    harness.Advance();
    probe->SetEnabled(false);
    trace.clear();
    harness.Advance();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.frame"), 0);
    EXPECT_TRUE(probe->GetGameObject().ActiveInHierarchy());
}

TEST_F(LifecycleTest, HandlesReadFalseOnceTheTargetIsDestroyed) {
    Probe* parent = AddProbe("parent");
    Probe* child = AddProbe("child", &parent->GetTransform());
    Handle<Probe> parentHandle(parent);
    Handle<GameObject> childObject(&child->GetGameObject());
    Handle<Transform> childTransform(&child->GetTransform());
    Handle<Probe> unset;
    EXPECT_FALSE(unset);
    EXPECT_TRUE(parentHandle && childObject && childTransform);

    harness.GetScene().DestroyImmediate(&parent->GetGameObject());
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childObject);  // children go with their parent
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(parentHandle.Get(), nullptr);
    // Children are destroyed first.
    const auto childGone = std::find(trace.begin(), trace.end(), "child.destroyed");
    const auto parentGone = std::find(trace.begin(), trace.end(), "parent.destroyed");
    EXPECT_LT(childGone, parentGone);
    harness.Advance();
    // A new object may reuse the freed slot; the old handle must not see it.
    AddProbe("newcomer");
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childObject);
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameOrTheDelay) {
    Probe* soon = AddProbe("soon");
    Probe* later = AddProbe("later");
    Handle<Probe> soonHandle(soon);
    Handle<Probe> laterHandle(later);
    harness.GetScene().Destroy(&soon->GetGameObject());
    harness.GetScene().Destroy(&later->GetGameObject(), 0.5f);
    EXPECT_TRUE(soonHandle);
    harness.Advance();
    EXPECT_FALSE(soonHandle);
    EXPECT_TRUE(laterHandle);
    // The first frame plus 0.4 s stays short of the 0.5 s delay; another 0.15 s brings the total
    // past it.
    harness.AdvanceSeconds(0.4f);
    EXPECT_TRUE(laterHandle);
    harness.AdvanceSeconds(0.15f);
    EXPECT_FALSE(laterHandle);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    Probe* probe = AddProbe("a");
    auto* second = probe->GetGameObject().AddComponent<Probe>();
    second->label = "second";
    harness.Advance();
    harness.GetScene().Destroy(second);
    harness.Advance();
    EXPECT_TRUE(probe->IsAlive());
    EXPECT_EQ(probe->GetGameObject().Components().size(), 1u);
    EXPECT_EQ(probe->GetGameObject().GetComponents<Probe>(), std::vector<Probe*>{probe});
}

TEST_F(LifecycleTest, DestroyingDuringADispatchSkipsTheRestSafely) {
    // The destroyer removes the victim during the per-frame calls; the victim must get no call.
    auto* destroyer = harness.GetScene().CreateObject("destroyer").AddComponent<Destroyer>();
    Probe* victim = AddProbe("victim");
    destroyer->victim = &victim->GetGameObject();
    harness.Advance();  // both start; destroyer removes the victim before its OnFrame
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "victim.frame"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "victim.destroyed"), 1);
}

class LifecycleAtFrameRate : public LifecycleTest,
                             public ::testing::WithParamInterface<testing::FrameRate> {};

TEST_P(LifecycleAtFrameRate, PhysicsStepsRunForEveryWholeFixedStepOfScaledTime) {
    const testing::FrameRate rate = GetParam();
    harness.GetRuntime().SetHeadlessDelta(rate.Delta());
    AddProbe("a");
    // Steps done by the end of each frame, frame by frame, for one second of game time.
    std::vector<int64_t> steps;
    for (int32_t frame = 1; frame <= rate.framesPerSecond; ++frame) {
        harness.Advance();
        steps.push_back(Time::PhysicsStepCount());
    }
    std::vector<int64_t> expected;
    // At 30 fps a frame lasts 33.3 ms, so 1, 3 and 5 steps of 20 ms are complete after frames 1, 2
    // and 3. At 120 fps the first step completes in frame 3, at 25 ms.
    for (int32_t frame = 1; frame <= rate.framesPerSecond; ++frame)
        expected.push_back(rate.StepsBy(frame));
    EXPECT_EQ(steps, expected);
    // One second holds 1 / 0.02 = 50 steps whatever the rate; a remainder lost between frames
    // would leave fewer.
    EXPECT_EQ(steps.back(), 50);

    Time::SetTimeScale(0.5f);
    // Step counts run on from the first second, so the slowed part is measured as a difference: a
    // second at half scale is 0.5 s, or 25 steps.
    const int64_t halfBefore = Time::PhysicsStepCount();
    harness.Advance(rate.framesPerSecond);
    EXPECT_EQ(Time::PhysicsStepCount() - halfBefore, 25);
    Time::SetTimeScale(0.0f);
    const int64_t frozen = Time::PhysicsStepCount();
    harness.Advance(rate.framesPerSecond);
    EXPECT_EQ(Time::PhysicsStepCount(), frozen);
    Time::SetTimeScale(1.0f);
}

TEST_P(LifecycleAtFrameRate, DeltaTimeReadsTheFixedStepInsidePerStepCallsAndTheFrameDeltaOutside) {
    const testing::FrameRate rate = GetParam();
    harness.GetRuntime().SetHeadlessDelta(rate.Delta());
    auto* reader = harness.GetScene().CreateObject("reader").AddComponent<DeltaReader>();
    // All four rates divide by 5, giving 6, 10, 12 or 24 frames for the same 0.2 s, and 0.2 / 0.02
    // = 10 steps.
    harness.Advance(rate.framesPerSecond / 5);  // 0.2 s
    EXPECT_EQ(reader->stepDeltas.size(), 10u);
    for (float delta : reader->stepDeltas)
        EXPECT_FLOAT_EQ(delta, 0.02f);
    EXPECT_EQ(reader->frameDeltas.size(), static_cast<size_t>(rate.framesPerSecond / 5));
    for (float delta : reader->frameDeltas)
        EXPECT_FLOAT_EQ(delta, 1.0f / static_cast<float>(rate.framesPerSecond));
}

TEST_P(LifecycleAtFrameRate, DelayedDestroyHappensAtTheEndOfTheFrameTheDelayRunsOut) {
    const testing::FrameRate rate = GetParam();
    harness.GetRuntime().SetHeadlessDelta(rate.Delta());
    harness.Advance();  // frame 1
    // 100 ms is a whole number of frames at every rate, 102 ms 2 ms past one, 250 ms half way between
    // frames at 30 and 50 fps.
    for (const int64_t milliseconds : {100, 102, 250}) {
        SCOPED_TRACE(std::to_string(milliseconds) + " ms");
        Probe* doomed = AddProbe("doomed");
        Handle<Probe> handle(doomed);
        harness.GetScene().Destroy(&doomed->GetGameObject(), static_cast<float>(milliseconds) / 1000.0f);
        // At 30 fps 100 ms ends with frame 3, 102 ms runs out during frame 4, and 250 ms, being
        // 7.5 frames, during frame 8.
        const int64_t frames = rate.FramesFor(milliseconds);
        // Stopping one frame short and then adding one pins the exact frame: too early fails the
        // first check, too late the second.
        harness.Advance(static_cast<int>(frames) - 1);
        EXPECT_TRUE(handle) << "gone a frame early";
        harness.Advance();
        EXPECT_FALSE(handle) << "still there " << frames << " frames on";
    }
}

// At 50 fps a frame holds exactly one physics step, while the other rates leave remainders to
// carry over. The last argument names the cases, such as "30fps", since gtest needs unique names
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rates, LifecycleAtFrameRate,
                         ::testing::Values(testing::FrameRate{30}, testing::FrameRate{50},
                                           testing::FrameRate{60}, testing::FrameRate{120}),
                         [](const auto& info) { return std::to_string(info.param.framesPerSecond) + "fps"; });

}  // namespace
}  // namespace engine
