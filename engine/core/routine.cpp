/*
 * Reports a routine's state through its shared record, and makes Routine destroy its coroutine
 * frame unless that was released or moved away.
 */
#include "engine/core/routine.h"

#include "engine/core/routine_scheduler.h"

namespace engine {

bool RoutineHandle::IsRunning() const {
    return record && !record->isFinished && !record->isStopped;
}

const std::string& RoutineHandle::Name() const {
    static const std::string none;
    return record ? record->name : none;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (frame)
            frame.destroy();
        // Empties the source, so the frame has one owner.
        frame = std::exchange(other.frame, {});
    }
    return *this;
}

Routine::~Routine() {
    if (frame)
        frame.destroy();
}

}  // namespace engine
