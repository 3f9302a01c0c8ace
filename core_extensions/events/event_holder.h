#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "core_extensions/events/listener.h"

namespace CoreExtensions {

// The listener list of one event number. The list is never changed in place: attaching or detaching swaps in
// a new list, so a trigger that is running keeps calling the list it started with, and concurrent attaches
// and detaches on one holder are not lost.
class EventHolder {
public:
    using ListenerList = std::vector<Listener>;

    // Starts with one shared listener that does nothing and that no caller can name.
    EventHolder();
    EventHolder(const EventHolder&) = delete;
    EventHolder& operator=(const EventHolder&) = delete;

    // The list in place right now, in the order of attachment; none after ClearListener.
    std::shared_ptr<const ListenerList> HolderAction() const { return holderAction.load(); }

    void Subscribe(const Listener& action);
    // Removes only the last occurrence of action; a listener that is not in the list changes nothing.
    void Unsubscribe(const Listener& action);
    // A listener that throws stops the ones after it, and the exception reaches the caller.
    void Invoke() const;
    void ClearListener();

private:
    std::atomic<std::shared_ptr<const ListenerList>> holderAction;
};

}  // namespace CoreExtensions
