// Routine semantics: first step inside the starting call, instances, stopping, each wait kind, time scale.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Records what its routines do, step by step, in one shared trace.
class Recorder : public Component {
    ENGINE_COMPONENT("Recorder")
public:
    std::vector<std::string> trace;
    // Outlives the component, for routines that destroy their own object.
    std::shared_ptr<std::vector<std::string>> lastWords = std::make_shared<std::vector<std::string>>();
    bool flag = false;

    // Ties the names the tests pass to StartRoutine to the member coroutines. SecondsRoutine also
    // takes the float that is given after the name.
    Recorder() {
        RegisterRoutine("TickRoutine", [this] { return TickRoutine(); });
        RegisterRoutine("SecondsRoutine", [this](float seconds) { return SecondsRoutine(seconds); });
        RegisterRoutine("StepRoutine", [this] { return StepRoutine(); });
        RegisterRoutine("FlagRoutine", [this] { return FlagRoutine(); });
        RegisterRoutine("SelfStopRoutine", [this] { return SelfStopRoutine(); });
        RegisterRoutine("DestroyOwnerRoutine", [this] { return DestroyOwnerRoutine(); });
    }
    void OnPhysicsStep() override { trace.push_back("step-call"); }
    void OnFrame() override { trace.push_back("frame-call"); }

    // Has no end of its own and runs until it is stopped. tick0 is recorded before the first wait,
    // so tickN means the routine has been resumed N times.
    Routine TickRoutine() {
        for (int i = 0;; ++i) {
            trace.push_back("tick" + std::to_string(i));
            co_await Wait::NextFrame();
        }
    }
    Routine SecondsRoutine(float seconds) {
        trace.push_back("wait " + std::to_string(seconds));
        co_await Wait::Seconds(seconds);
        trace.push_back("waited");
    }
    Routine StepRoutine() {
        while (true) {
            // The wait comes before the record, so starting this routine leaves nothing in the
            // trace until a physics step has run.
            co_await Wait::NextPhysicsStep();
            trace.push_back("step-routine");
        }
    }
    Routine FlagRoutine() {
        co_await Wait::Until([this] { return flag; });
        trace.push_back("flag seen");
    }
    Routine SelfStopRoutine() {
        trace.push_back("before stop");
        // Stopping itself doesn't cut the step short: the body runs on to the next co_await and is
        // not resumed from there.
        StopRoutine("SelfStopRoutine");
        co_await Wait::NextFrame();
        trace.push_back("after stop");
    }
    Routine DestroyOwnerRoutine() {
        co_await Wait::NextFrame();
        // The rest of this step still reads `lastWords` through the destroyed component, so its
        // memory has to last until the routine suspends again.
        GetScene().DestroyImmediate(&GetGameObject());
        lastWords->push_back("destroyed own object");
        co_await Wait::NextFrame();
        lastWords->push_back("resumed after destroy");
    }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(trace.begin(), trace.end(), entry));
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Harness harness;
    // The object made in the scene holds the component, so this pointer dangles once a test
    // destroys that object.
    Recorder* recorder = nullptr;

    void SetUp() override {
        recorder = harness.GetScene().CreateObject("Recorder").AddComponent<Recorder>();
        harness.Advance();  // past its first frame
        // Drops the entries of that first frame, so each test's trace starts with what the test
        // itself causes.
        recorder->trace.clear();
    }
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartingCall) {
    recorder->StartRoutine("TickRoutine");
    EXPECT_EQ(recorder->trace, std::vector<std::string>{"tick0"});
}

TEST_F(RoutineTest, FrameWaitResumesAfterThePerFrameCallsOfTheNextFrame) {
    recorder->StartRoutine("TickRoutine");
    harness.Advance();
    // 1/60 s frames: no physics step in this frame yet, so the order is the frame call, then the routine.
    EXPECT_EQ(recorder->Count("tick1"), 1);
    const auto frameCall = std::find(recorder->trace.begin(), recorder->trace.end(), "frame-call");
    const auto tick1 = std::find(recorder->trace.begin(), recorder->trace.end(), "tick1");
    // If "frame-call" were missing, find would return end() and this comparison would fail too.
    EXPECT_LT(frameCall, tick1);
}

TEST_F(RoutineTest, StartingARunningNameStartsASecondInstanceAndStopByNameStopsBoth) {
    recorder->StartRoutine("TickRoutine");
    recorder->StartRoutine("TickRoutine");
    EXPECT_EQ(recorder->Count("tick0"), 2);
    harness.Advance();
    EXPECT_EQ(recorder->Count("tick1"), 2);
    // Neither handle was kept, so the name is the only way to reach the two instances, and it has
    // to stop both.
    recorder->StopRoutine("TickRoutine");
    EXPECT_FALSE(recorder->IsRoutineRunning("TickRoutine"));
    harness.Advance(3);
    EXPECT_EQ(recorder->Count("tick2"), 0);
}

TEST_F(RoutineTest, StopAllStopsEveryRoutineOfTheComponentOnly) {
    // A second component running a routine of the same name shows that stopping goes by owner and
    // not by name alone.
    auto* other = harness.GetScene().CreateObject("Other").AddComponent<Recorder>();
    recorder->StartRoutine("TickRoutine");
    recorder->StartRoutine("StepRoutine");
    other->StartRoutine("TickRoutine");
    recorder->StopAllRoutines();
    harness.Advance(5);
    EXPECT_EQ(recorder->Count("tick1"), 0);
    EXPECT_EQ(recorder->Count("step-routine"), 0);
    EXPECT_GE(other->Count("tick1"), 1);
}

TEST_F(RoutineTest, SecondsWaitUsesScaledGameTimeAndTimeScaleZeroFreezesIt) {
    recorder->StartRoutine("SecondsRoutine", 0.5f);
    EXPECT_EQ(recorder->trace.front(), "wait 0.500000");
    // Game time adds up to 0.45 s here, stays there through the frozen 2 s, and reaches 0.55 s
    // after the last advance, past the 0.5 s wait.
    harness.AdvanceSeconds(0.45f);
    EXPECT_EQ(recorder->Count("waited"), 0);
    Time::SetTimeScale(0.0f);
    harness.AdvanceSeconds(2.0f);
    EXPECT_EQ(recorder->Count("waited"), 0);
    // The time scale is set through a static call and not on the harness, so it goes back to 1
    // before game time can move again.
    Time::SetTimeScale(1.0f);
    harness.AdvanceSeconds(0.1f);
    EXPECT_EQ(recorder->Count("waited"), 1);
}

TEST_F(RoutineTest, PhysicsStepWaitResumesOncePerStepAfterThePerStepCalls) {
    recorder->StartRoutine("StepRoutine");
    harness.AdvanceSeconds(1.0f);
    const int steps = recorder->Count("step-call");
    // One second at a fixed step of 0.02 s gives 50 steps. The setup frame adds 1/60 s, which is
    // less than one step, so the count stays 50.
    EXPECT_EQ(steps, 50);
    EXPECT_EQ(recorder->Count("step-routine"), steps);
    const auto firstCall = std::find(recorder->trace.begin(), recorder->trace.end(), "step-call");
    // The entry right after the first step call must be the routine's, so it resumes inside that
    // same step and not later in the frame.
    EXPECT_EQ(*(firstCall + 1), "step-routine");
}

TEST_F(RoutineTest, ConditionWaitResumesOnTheFirstFrameItHolds) {
    recorder->StartRoutine("FlagRoutine");
    harness.Advance(3);
    EXPECT_EQ(recorder->Count("flag seen"), 0);
    recorder->flag = true;
    harness.Advance();
    EXPECT_EQ(recorder->Count("flag seen"), 1);
}

TEST_F(RoutineTest, RoutineWaitResumesWhenTheOtherRoutineEnds) {
    std::vector<std::string> order;
    RoutineHandle inner = recorder->StartRoutine("SecondsRoutine", 0.1f);
    // The captures live in the lambda object and not in the coroutine frame, so `outer` has to
    // stay in scope for as long as its routine can resume.
    auto outer = [&]() -> Routine {
        co_await Wait::For(inner);
        order.push_back("outer resumed, inner running: " + std::to_string(inner.IsRunning()));
    };
    recorder->StartRoutine(outer(), "OuterRoutine");
    harness.AdvanceSeconds(0.05f);
    EXPECT_TRUE(order.empty());
    harness.AdvanceSeconds(0.1f);
    // The 0 is IsRunning() as text: the inner routine already reads as ended when its waiter
    // resumes.
    EXPECT_EQ(order, std::vector<std::string>{"outer resumed, inner running: 0"});
}

TEST_F(RoutineTest, AFailingRoutineLogsOneLineEndsAndReleasesItsWaiter) {
    LogCapture log;
    std::vector<int64_t> waiterResumes;
    auto failing = []() -> Routine {
        co_await Wait::NextFrame();
        // Thrown after a wait, so the exception comes out of a resume during a frame and not out
        // of the StartRoutine call.
        throw std::runtime_error("the track is gone");
    };
    RoutineHandle child = recorder->StartRoutine(failing(), "FailingRoutine");
    auto waiter = [&]() -> Routine {
        co_await Wait::For(child);
        waiterResumes.push_back(Time::FrameCount());
    };
    recorder->StartRoutine(waiter(), "WaiterRoutine");
    const int64_t start = Time::FrameCount();
    harness.Advance(3);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Routine 'FailingRoutine' failed: the track is gone"});
    EXPECT_FALSE(child.IsRunning());
    // start + 1 is also the frame in which the child fails, so its waiter goes on in that same
    // frame.
    EXPECT_EQ(waiterResumes, std::vector<int64_t>{start + 1});
    // Zero covers both routines: the failed one is gone, and the waiter has run to its end.
    EXPECT_EQ(harness.GetRuntime().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AStoppedRoutineReadsStoppedAndItsWaiterResumesOnTheNextFrame) {
    RoutineHandle ticker = recorder->StartRoutine("TickRoutine");
    std::vector<int64_t> waiterResumes;
    auto waiter = [&]() -> Routine {
        co_await Wait::For(ticker);
        waiterResumes.push_back(Time::FrameCount());
    };
    recorder->StartRoutine(waiter(), "WaiterRoutine");
    harness.Advance(2);
    ASSERT_TRUE(waiterResumes.empty());
    // Stops between two frames. The waiter isn't resumed inside this call but by the next Advance,
    // so it records stoppedAfter + 1; the second frame shows that it resumes only once.
    recorder->StopRoutine(ticker);
    EXPECT_FALSE(ticker.IsRunning());
    EXPECT_FALSE(ticker);
    const int64_t stoppedAfter = Time::FrameCount();
    harness.Advance(2);
    EXPECT_EQ(waiterResumes, std::vector<int64_t>{stoppedAfter + 1});
}

TEST_F(RoutineTest, RoutineCanStopItselfMidStep) {
    recorder->StartRoutine("SelfStopRoutine");
    harness.Advance(3);
    EXPECT_EQ(recorder->Count("before stop"), 1);
    EXPECT_EQ(recorder->Count("after stop"), 0);
}

TEST_F(RoutineTest, RoutineCanDestroyItsOwnObjectAndNeverResumes) {
    recorder->StartRoutine("DestroyOwnerRoutine");
    // Taken while the component is alive. After the destroy, the test may ask only this handle,
    // since `recorder` itself then points to a dead object.
    Handle<Recorder> handle(recorder);
    // Shares ownership of the list, which can then be read after the component is gone.
    auto lastWords = recorder->lastWords;
    harness.Advance();
    EXPECT_FALSE(handle);
    harness.Advance(2);  // the object's memory is gone now; nothing may touch it
    EXPECT_EQ(*lastWords, std::vector<std::string>{"destroyed own object"});
    EXPECT_EQ(harness.GetRuntime().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
    recorder->StartRoutine("TickRoutine");
    recorder->GetGameObject().SetActive(false);
    // Turning the object back on doesn't bring the routine back; it would have to be started
    // again.
    recorder->GetGameObject().SetActive(true);
    harness.Advance(2);
    EXPECT_EQ(recorder->Count("tick1"), 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAndStartsNothing) {
    LogCapture log;
    recorder->GetGameObject().SetActive(false);
    RoutineHandle handle = recorder->StartRoutine("TickRoutine");
    EXPECT_FALSE(handle.IsRunning());
    // Not even the first step ran, although it normally happens inside the starting call.
    EXPECT_TRUE(recorder->trace.empty());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "Routine 'TickRoutine' couldn't be started because 'Recorder' is inactive"});
}

TEST_F(RoutineTest, UnknownNameLogsOneError) {
    LogCapture log;
    // An unknown name still gives back a handle that can be asked, and it reads as not running.
    EXPECT_FALSE(recorder->StartRoutine("NoSuchRoutine").IsRunning());
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"Routine 'NoSuchRoutine' is not registered on Recorder"});
}

}  // namespace
}  // namespace engine
