#pragma once

#include <cstdint>

#include "core_extensions/events/listener.h"

namespace CoreExtensions {

// A process-wide event bus keyed by integers: attach parameterless listeners to a number, trigger the number
// to call them. Meant for the main thread; only a single holder's list is safe to change from several
// threads.
class EventManager {
public:
    EventManager() = delete;

    // A fresh number on every call: 0, 1, 2, ... ClearListeners does not restart it.
    static int32_t NextIndex();

    static void AddAction(int32_t id, const Listener& action);
    static void RemoveAction(int32_t id, const Listener& action);
    static void TriggerAction(int32_t id);
    static void ClearListeners();
};

}  // namespace CoreExtensions
