#pragma once
// Shared by the routine timing tables here and in the tween tests: a component that starts one routine
// from the lifecycle call it is told to, a routine that records (frame, step, where) at its first step and
// at every resume, and the frame arithmetic of a run at a given frame rate, done in whole numbers so the
// expectations never share the engine's float rounding.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/time.h"

namespace engine::testing {

// The fixed step is 0.02 s: 50 steps in every second of game time.
constexpr int64_t kStepsPerSecond = 50;

// A headless run at a whole number of frames per second.
struct FrameRate {
    int32_t framesPerSecond = 60;

    float Delta() const { return 1.0f / static_cast<float>(framesPerSecond); }
    // Physics steps done by the end of frame `frame` (frames count from 1): every whole 0.02 s.
    int64_t StepsBy(int64_t frame) const { return frame * kStepsPerSecond / framesPerSecond; }
    // The frame in which step `step` (counted from 1) runs.
    int64_t FrameOfStep(int64_t step) const {
        return (step * framesPerSecond + kStepsPerSecond - 1) / kStepsPerSecond;
    }
    // Whole frames until at least `milliseconds` of game time have passed.
    int64_t FramesFor(int64_t milliseconds) const { return (milliseconds * framesPerSecond + 999) / 1000; }
};

inline void PrintTo(const FrameRate& rate, std::ostream* out) {
    *out << rate.framesPerSecond << " fps";
}

// Where a routine is started.
enum class Site : int32_t { OnStart = 0, OnPhysicsStep = 1, OnFrame = 2, OnLateFrame = 3 };

inline const char* SiteName(Site site) {
    switch (site) {
        case Site::OnStart:
            return "OnStart";
        case Site::OnPhysicsStep:
            return "OnPhysicsStep";
        case Site::OnFrame:
            return "OnFrame";
        case Site::OnLateFrame:
            return "OnLateFrame";
    }
    return "?";
}

inline void PrintTo(Site site, std::ostream* out) {
    *out << SiteName(site);
}

// One step of a routine: its first (where = the lifecycle call that started it) or a resume (where =
// "step" inside a physics step, "frame" otherwise).
struct Resume {
    int64_t frame = 0;
    int64_t step = 0;
    std::string where;
    bool operator==(const Resume&) const = default;
};

inline void PrintTo(const Resume& resume, std::ostream* out) {
    *out << "(frame " << resume.frame << ", step " << resume.step << ", " << resume.where << ")";
}

inline Resume Now(std::string where) {
    return {Time::FrameCount(), Time::PhysicsStepCount(), std::move(where)};
}

inline Resume NowResumed() {
    return Now(Time::InPhysicsStep() ? "step" : "frame");
}

// Starts "TimedRoutine" once, from the first call of its site after it is armed. The routine records
// its first step, then `resumeCount` times awaits `nextWait(probe)` and records the resume.
class TimingProbe : public Component {
    ENGINE_COMPONENT("TimingProbe")
public:
    Site site = Site::OnFrame;
    int32_t resumeCount = 3;
    std::function<Wait(TimingProbe&)> nextWait;
    std::vector<Resume> resumes;
    bool isArmed = true;
    bool didBegin = false;

    void OnStart() override { Begin(Site::OnStart); }
    void OnPhysicsStep() override { Begin(Site::OnPhysicsStep); }
    void OnFrame() override { Begin(Site::OnFrame); }
    void OnLateFrame() override { Begin(Site::OnLateFrame); }

private:
    void Begin(Site at) {
        if (at != site || !isArmed || didBegin)
            return;
        didBegin = true;
        StartRoutine(TimedRoutine(*this), "TimedRoutine");
    }
    // A plain function, not a capturing lambda: the coroutine frame keeps its own copy of the arguments.
    static Routine TimedRoutine(TimingProbe& probe) {
        probe.resumes.push_back(Now(SiteName(probe.site)));
        for (int32_t i = 0; i < probe.resumeCount; ++i) {
            co_await probe.nextWait(probe);
            probe.resumes.push_back(NowResumed());
        }
    }
};

// The first step of a probe started at `site` in a run at `rate`, armed before the first frame.
inline Resume ExpectedFirstStep(const FrameRate& rate, Site site) {
    switch (site) {
        case Site::OnStart:
            return {1, 0, SiteName(site)};  // before the first frame's physics steps
        case Site::OnPhysicsStep:
            return {rate.FrameOfStep(1), 1, SiteName(site)};
        case Site::OnFrame:
        case Site::OnLateFrame:
            return {1, rate.StepsBy(1), SiteName(site)};
    }
    return {};
}

// A resume in the frame phase of `frame`: after every physics step of that frame.
inline Resume FrameResume(const FrameRate& rate, int64_t frame) {
    return {frame, rate.StepsBy(frame), "frame"};
}

}  // namespace engine::testing
