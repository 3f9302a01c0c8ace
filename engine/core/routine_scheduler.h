#pragma once
// Runs every timed routine of the scene. Stopping only marks a routine; its frame is freed by Sweep at a
// safe point between phases, so a routine may stop itself, or its object may be destroyed, mid-step.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/spare_records.h"

namespace engine {

class Component;

struct RoutineRecord {
    Routine::FrameHandle frame;
    Component* owner = nullptr;  // null for routines that belong to no component
    std::string name;
    std::optional<Wait> wait;
    double resumeAt = 0.0;  // game time, for seconds waits (see detail::DueTime)
    int64_t waitTick = 0;   // frame or step count when the wait began
    bool isStopped = false;
    bool isFinished = false;
    int32_t runningDepth = 0;  // > 0 while its step is on the stack
};

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Registers the routine and runs its first step at once.
    RoutineHandle Start(Component* owner, std::string_view name, Routine routine);
    void Stop(const RoutineHandle& routine);
    // Stops every instance of that name on the owner.
    void StopNamed(const Component* owner, std::string_view name);
    void StopAllOf(const Component* owner);
    void StopEverything();
    bool IsRunning(const Component* owner, std::string_view name) const;
    size_t RunningCount() const;

    // Phase entry points, called by the runtime in frame order.
    void ResumePhysicsStepWaiters();
    void ResumeFrameWaiters();
    // Frees the frames of stopped and finished routines. Never call from inside a routine.
    void Sweep() {
        if (hasStopped)
            SweepStopped();
    }

private:
    // Out of line and only when there is something to free: Sweep runs several times a frame.
    void SweepStopped();
    void Resume(const std::shared_ptr<RoutineRecord>& record);
    void AfterStep(const std::shared_ptr<RoutineRecord>& record);
    void ResumeWaitersOf(const RoutineRecord& finished);

    std::vector<std::shared_ptr<RoutineRecord>> records;
    // Kept between sweeps for their list of dead records.
    std::vector<std::shared_ptr<RoutineRecord>> sweepBuffer;
    // Records of ended routines that no handle holds any more, to be used again by the next starts: room
    // for the routines a level runs at once, and 64 made with the scheduler, so that the first routines of
    // a race do not allocate either.
    SpareRecords<RoutineRecord> spareRecords{64, 256};
    bool hasStopped = false;
};

}  // namespace engine
