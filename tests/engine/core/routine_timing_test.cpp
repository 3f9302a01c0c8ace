// When routines resume, whatever lifecycle call started them and whatever the frame rate: the first step
// runs inside the starting call, then each wait resumes on the frame or physics step it names, never
// twice in the same one and never a step early. Also: a parent waiting on a child resumes in the frame the
// child ends, and stopping one name leaves the others running.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/core/time.h"
#include "tests/engine/core/routine_timing_support.h"

namespace engine::testing {
namespace {

// A phone may run at any of these; 50 fps is the one where every frame is exactly one physics step.
const FrameRate kFrameRates[] = {{30}, {50}, {60}, {120}};
const Site kSites[] = {Site::OnStart, Site::OnPhysicsStep, Site::OnFrame, Site::OnLateFrame};

Routine EndAfterTwoFramesRoutine() {
    co_await Wait::NextFrame();
    co_await Wait::NextFrame();
}

struct WaitCase {
    const char* name;
    // The wait the routine awaits each time round.
    std::function<Wait(TimingProbe&)> wait;
    // Where the resume after `previous` lands, by the documented rules.
    std::function<Resume(const FrameRate&, const Resume& previous)> next;
};

const WaitCase kWaits[] = {
    {"NextFrame", [](TimingProbe&) { return Wait::NextFrame(); },
     [](const FrameRate& rate, const Resume& previous) { return FrameResume(rate, previous.frame + 1); }},
    {"NextPhysicsStep", [](TimingProbe&) { return Wait::NextPhysicsStep(); },
     [](const FrameRate& rate, const Resume& previous) {
         const int64_t step = previous.step + 1;
         return Resume{rate.FrameOfStep(step), step, "step"};
     }},
    // 0.1 s is a whole number of frames at every rate: the resume must land on that frame, not one later.
    {"TenthOfASecond", [](TimingProbe&) { return Wait::Seconds(0.1f); },
     [](const FrameRate& rate, const Resume& previous) {
         return FrameResume(rate, previous.frame + rate.FramesFor(100));
     }},
    // 0.102 s is 2 ms past a frame at every rate: the resume is the frame after, not the one 2 ms short.
    {"JustPastATenth", [](TimingProbe&) { return Wait::Seconds(0.102f); },
     [](const FrameRate& rate, const Resume& previous) {
         return FrameResume(rate, previous.frame + rate.FramesFor(102));
     }},
    // 0.25 s falls between frames at 30 and 50 fps: the resume is the first frame past it.
    {"QuarterOfASecond", [](TimingProbe&) { return Wait::Seconds(0.25f); },
     [](const FrameRate& rate, const Resume& previous) {
         return FrameResume(rate, previous.frame + rate.FramesFor(250));
     }},
    {"ChildRoutine",
     [](TimingProbe& probe) {
         return Wait::For(probe.StartRoutine(EndAfterTwoFramesRoutine(), "ChildRoutine"));
     },
     [](const FrameRate& rate, const Resume& previous) { return FrameResume(rate, previous.frame + 2); }},
    // A condition that already holds is still first tested on the next frame.
    {"ConditionAlreadyTrue", [](TimingProbe&) { return Wait::Until([] { return true; }); },
     [](const FrameRate& rate, const Resume& previous) { return FrameResume(rate, previous.frame + 1); }},
    {"ConditionTwoFramesOn",
     [](TimingProbe&) {
         const int64_t due = Time::FrameCount() + 2;
         return Wait::Until([due] { return Time::FrameCount() >= due; });
     },
     [](const FrameRate& rate, const Resume& previous) { return FrameResume(rate, previous.frame + 2); }},
};

using TimingParam = std::tuple<FrameRate, Site, size_t>;

class RoutineTiming : public ::testing::TestWithParam<TimingParam> {};

TEST_P(RoutineTiming, FirstStepAtOnceThenEachResumeOnTheFrameOrStepTheWaitNames) {
    const auto& [rate, site, waitIndex] = GetParam();
    const WaitCase& wait = kWaits[waitIndex];
    Harness harness;
    harness.GetRuntime().SetHeadlessDelta(rate.Delta());
    auto* probe = harness.GetScene().CreateObject("Probe").AddComponent<TimingProbe>();
    probe->site = site;
    probe->nextWait = wait.wait;

    std::vector<Resume> expected = {ExpectedFirstStep(rate, site)};
    for (int32_t i = 0; i < probe->resumeCount; ++i)
        expected.push_back(wait.next(rate, expected.back()));
    // Three frames past the last expected resume: a late or doubled resume would show up.
    harness.Advance(static_cast<int>(expected.back().frame) + 3);

    EXPECT_EQ(probe->resumes, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RoutineTiming,
                         ::testing::Combine(::testing::ValuesIn(kFrameRates), ::testing::ValuesIn(kSites),
                                            ::testing::Range(size_t{0}, std::size(kWaits))),
                         [](const ::testing::TestParamInfo<TimingParam>& info) {
                             return "At" + std::to_string(std::get<0>(info.param).framesPerSecond) + "fps_" +
                                    SiteName(std::get<1>(info.param)) + "_" +
                                    kWaits[std::get<2>(info.param)].name;
                         });

// Records its own end, so the parent's resume can be compared with it.
class Family : public Component {
    ENGINE_COMPONENT("Family")
public:
    std::vector<Resume> childEnds;
    std::vector<Resume> parentResumes;

    Routine ChildRoutine(bool isEndingInAStep) {
        co_await Wait::NextFrame();
        co_await (isEndingInAStep ? Wait::NextPhysicsStep() : Wait::NextFrame());
        childEnds.push_back(NowResumed());
    }
    Routine ParentStartingTheChildRoutine(bool isEndingInAStep) {
        co_await Wait::For(StartRoutine(ChildRoutine(isEndingInAStep), "ChildRoutine"));
        parentResumes.push_back(NowResumed());
    }
    Routine ParentWaitingForRoutine(RoutineHandle child) {
        co_await Wait::For(child);
        parentResumes.push_back(NowResumed());
    }
};

struct FamilyCase {
    const char* name;
    bool isChildStartedFirst;
    bool isEndingInAStep;
};

class ParentAndChild : public ::testing::TestWithParam<std::tuple<FrameRate, FamilyCase>> {};

TEST_P(ParentAndChild, TheParentResumesInTheFrameAndStepTheChildEnds) {
    const auto& [rate, family] = GetParam();
    Harness harness;
    harness.GetRuntime().SetHeadlessDelta(rate.Delta());
    auto* parent = harness.GetScene().CreateObject("Parent").AddComponent<Family>();
    harness.Advance();
    if (family.isChildStartedFirst) {
        // The child's record comes before the parent's, so it is looked at first in each phase.
        RoutineHandle child =
            parent->StartRoutine(parent->ChildRoutine(family.isEndingInAStep), "ChildRoutine");
        parent->StartRoutine(parent->ParentWaitingForRoutine(child), "ParentRoutine");
    } else {
        parent->StartRoutine(parent->ParentStartingTheChildRoutine(family.isEndingInAStep), "ParentRoutine");
    }
    harness.Advance(12);

    ASSERT_EQ(parent->childEnds.size(), 1u);
    EXPECT_EQ(parent->childEnds[0].where, family.isEndingInAStep ? "step" : "frame");
    EXPECT_EQ(parent->parentResumes, parent->childEnds);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ParentAndChild,
    ::testing::Combine(::testing::ValuesIn(kFrameRates),
                       ::testing::Values(FamilyCase{"ParentFirst", false, false},
                                         FamilyCase{"ChildFirst", true, false},
                                         FamilyCase{"ParentFirstEndInAStep", false, true},
                                         FamilyCase{"ChildFirstEndInAStep", true, true})),
    [](const auto& info) {
        return std::string(std::get<1>(info.param).name) + "At" +
               std::to_string(std::get<0>(info.param).framesPerSecond) + "fps";
    });

// Two named routines ticking every frame; the one named in `stopInFrame` is stopped from OnFrame of that
// frame, before the frame's routines resume.
class Ticker : public Component {
    ENGINE_COMPONENT("Ticker")
public:
    std::vector<int64_t> aTicks;
    std::vector<int64_t> bTicks;
    int64_t stopInFrame = -1;

    Ticker() {
        RegisterRoutine("ARoutine", [this] { return TickRoutine(aTicks); });
        RegisterRoutine("BRoutine", [this] { return TickRoutine(bTicks); });
    }
    void OnFrame() override {
        if (Time::FrameCount() == stopInFrame)
            StopRoutine("ARoutine");
    }
    Routine TickRoutine(std::vector<int64_t>& ticks) {
        while (true) {
            ticks.push_back(Time::FrameCount());
            co_await Wait::NextFrame();
        }
    }
};

TEST(StopRoutineByName, StopsThatNameOnThatComponentOnly) {
    Harness harness;
    auto* ticker = harness.GetScene().CreateObject("Ticker").AddComponent<Ticker>();
    auto* neighbour = harness.GetScene().CreateObject("Neighbour").AddComponent<Ticker>();
    harness.Advance();  // frame 1
    ticker->StartRoutine("ARoutine");
    ticker->StartRoutine("ARoutine");  // a second instance goes too
    ticker->StartRoutine("BRoutine");
    neighbour->StartRoutine("ARoutine");
    ticker->stopInFrame = 4;
    harness.Advance(5);  // frames 2 to 6

    EXPECT_EQ(ticker->aTicks, (std::vector<int64_t>{1, 1, 2, 2, 3, 3}));
    EXPECT_FALSE(ticker->IsRoutineRunning("ARoutine"));
    EXPECT_EQ(ticker->bTicks, (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(ticker->IsRoutineRunning("BRoutine"));
    EXPECT_EQ(neighbour->aTicks, (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(neighbour->IsRoutineRunning("ARoutine"));

    // The name can be started afresh after a stop.
    ticker->StartRoutine("ARoutine");
    harness.Advance();
    EXPECT_EQ(ticker->aTicks, (std::vector<int64_t>{1, 1, 2, 2, 3, 3, 6, 7}));
}

}  // namespace
}  // namespace engine::testing
