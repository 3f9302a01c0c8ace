#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

RoutineScheduler::RoutineScheduler() {
    records.reserve(spareRecords.Room());
}
RoutineScheduler::~RoutineScheduler() {
    StopEverything();
    Sweep();
}

RoutineHandle RoutineScheduler::Start(Component* owner, std::string_view name, Routine routine) {
    if (!routine.IsValid())
        return {};
    std::shared_ptr<RoutineRecord> record = spareRecords.Take();
    record->frame = routine.Release();
    record->owner = owner;
    // Into the text a used record kept: a routine name longer than a string holds in place costs nothing.
    record->name.assign(name);
    records.push_back(record);
    Resume(record);
    return RoutineHandle(record);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineRecord>& record) {
    if (record->isStopped || record->isFinished || !record->frame)
        return;
    // Cleared before the step, so an old wait cannot make the routine due again.
    record->wait.reset();
    ++record->runningDepth;
    record->frame.resume();
    --record->runningDepth;
    AfterStep(record);
}

void RoutineScheduler::AfterStep(const std::shared_ptr<RoutineRecord>& record) {
    auto& promise = record->frame.promise();
    if (record->frame.done()) {
        record->isFinished = true;
        hasStopped = true;
        if (promise.failure) {
            try {
                std::rethrow_exception(promise.failure);
            } catch (const std::exception& error) {
                Log::Error("Routine '" + record->name + "' failed: " + error.what());
            } catch (...) {
                Log::Error("Routine '" + record->name + "' failed");
            }
        }
        ResumeWaitersOf(*record);
        return;
    }
    if (!promise.wait) {
        // Suspended without a wait (cannot happen through await_transform); treat as one frame.
        promise.wait = Wait::NextFrame();
    }
    record->wait = promise.wait;
    switch (record->wait->GetKind()) {
        case Wait::Kind::NextPhysicsStep:
            record->waitTick = Time::PhysicsStepCount();
            break;
        case Wait::Kind::Seconds:
            record->resumeAt = Time::GameTimeAfter(record->wait->GetSeconds());
            record->waitTick = Time::FrameCount();
            break;
        default:
            record->waitTick = Time::FrameCount();
            break;
    }
}

void RoutineScheduler::ResumeWaitersOf(const RoutineRecord& finished) {
    const size_t count = records.size();
    for (size_t i = 0; i < count && i < records.size(); ++i) {
        const RoutineRecord& waiter = *records[i];
        if (waiter.runningDepth > 0 || !waiter.wait || waiter.wait->GetKind() != Wait::Kind::Routine)
            continue;
        // Held only to be resumed: the step may start routines and move the list.
        if (waiter.wait->GetRoutine().Record().get() == &finished)
            Resume(std::shared_ptr<RoutineRecord>(records[i]));
    }
}

void RoutineScheduler::ResumePhysicsStepWaiters() {
    const int64_t step = Time::PhysicsStepCount();
    const size_t count = records.size();
    for (size_t i = 0; i < count; ++i) {
        const RoutineRecord& record = *records[i];
        if (record.runningDepth > 0 || !record.wait)
            continue;
        if (record.wait->GetKind() == Wait::Kind::NextPhysicsStep && record.waitTick < step)
            Resume(std::shared_ptr<RoutineRecord>(records[i]));
    }
}

void RoutineScheduler::ResumeFrameWaiters() {
    const int64_t frame = Time::FrameCount();
    const double now = Time::GameTime();
    const size_t count = records.size();
    for (size_t i = 0; i < count; ++i) {
        const RoutineRecord& peek = *records[i];
        if (peek.runningDepth > 0 || !peek.wait || peek.waitTick >= frame ||
            peek.wait->GetKind() == Wait::Kind::NextPhysicsStep)
            continue;
        // Held from here: a condition is the routine's own code and may start routines.
        std::shared_ptr<RoutineRecord> record = records[i];
        bool isDue = false;
        switch (record->wait->GetKind()) {
            case Wait::Kind::NextFrame:
                isDue = true;
                break;
            case Wait::Kind::Seconds:
                isDue = now >= record->resumeAt;
                break;
            case Wait::Kind::Routine:
                isDue = !record->wait->GetRoutine().IsRunning();
                break;
            case Wait::Kind::Condition:
                isDue = record->wait->ConditionHolds();
                break;
            case Wait::Kind::NextPhysicsStep:
                break;
        }
        if (isDue)
            Resume(record);
    }
}

void RoutineScheduler::Stop(const RoutineHandle& routine) {
    if (!routine.Record())
        return;
    // Only marks the record, so a routine may stop itself: its current step runs on to the next
    // suspension, and Resume refuses it afterwards.
    routine.Record()->isStopped = true;
    hasStopped = true;
}

void RoutineScheduler::StopNamed(const Component* owner, std::string_view name) {
    for (const auto& record : records) {
        if (record->owner == owner && record->name == name && !record->isFinished) {
            record->isStopped = true;
            hasStopped = true;
        }
    }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (const auto& record : records) {
        if (record->owner == owner && !record->isFinished) {
            record->isStopped = true;
            hasStopped = true;
        }
    }
}

void RoutineScheduler::StopEverything() {
    for (const auto& record : records)
        record->isStopped = true;
    hasStopped = !records.empty();
}

bool RoutineScheduler::IsRunning(const Component* owner, std::string_view name) const {
    return std::any_of(records.begin(), records.end(), [&](const auto& record) {
        return record->owner == owner && record->name == name && !record->isStopped && !record->isFinished;
    });
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(records.begin(), records.end(), [](const auto& record) {
        return !record->isStopped && !record->isFinished;
    }));
}

void RoutineScheduler::SweepStopped() {
    if (!hasStopped)
        return;
    hasStopped = false;
    // Take the dead records out first: destroying a frame runs destructors that may stop more routines.
    // The list borrows the buffer of the last sweep, so a sweep in a frame costs no allocation; a sweep
    // inside this one finds the buffer taken and makes its own.
    std::vector<std::shared_ptr<RoutineRecord>> dead = std::move(sweepBuffer);
    dead.clear();
    // Both groups keep their order; by hand, as a stable partition would ask for a buffer of its own.
    size_t kept = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        std::shared_ptr<RoutineRecord>& record = records[i];
        if (record->runningDepth > 0 || (!record->isStopped && !record->isFinished)) {
            if (kept != i)
                records[kept] = std::move(record);
            ++kept;
        } else {
            dead.push_back(std::move(record));
        }
    }
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(kept), records.end());
    for (const auto& record : dead) {
        if (record->frame) {
            record->frame.destroy();
            record->frame = {};
        }
        record->wait.reset();
        record->owner = nullptr;
    }
    if (std::any_of(records.begin(), records.end(),
                    [](const auto& r) { return r->isStopped || r->isFinished; })) {
        hasStopped = true;
    }
    for (const auto& record : dead) {
        // As good as new, but with the room its name took: the next name fits without allocating.
        spareRecords.Keep(record, [](RoutineRecord& spare) {
            std::string name = std::move(spare.name);
            name.clear();
            spare = RoutineRecord{};
            spare.name = std::move(name);
        });
    }
    dead.clear();
    sweepBuffer = std::move(dead);
}

}  // namespace engine
