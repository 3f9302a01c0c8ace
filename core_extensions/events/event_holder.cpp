/*
 * Keeps one event's listeners behind an atomic pointer to an immutable list. Subscribe and
 * Unsubscribe each copy the current list, edit the copy and try to swap it in; when another thread
 * swapped first, the failed exchange reloads the current list and the edit is redone on that one.
 * Invoke takes no lock and walks the list it loaded.
 */
#include "core_extensions/events/event_holder.h"

#include <algorithm>
#include <iterator>

namespace CoreExtensions {

namespace {

void DoNothing() {}

}  // namespace

EventHolder::EventHolder()
    : holderAction(std::make_shared<const ListenerList>(ListenerList{Listener::FromFunction(&DoNothing)})) {}

void EventHolder::Subscribe(const Listener& action) {
    if (action.IsEmpty()) {
        return;
    }
    std::shared_ptr<const ListenerList> current = holderAction.load();
    std::shared_ptr<const ListenerList> next;
    do {
        // After ClearListener the pointer is null, so the first new listener starts a list of its
        // own, without DoNothing.
        auto list =
            current != nullptr ? std::make_shared<ListenerList>(*current) : std::make_shared<ListenerList>();
        list->push_back(action);
        next = std::move(list);
    } while (!holderAction.compare_exchange_weak(current, next));
}

void EventHolder::Unsubscribe(const Listener& action) {
    std::shared_ptr<const ListenerList> current = holderAction.load();
    std::shared_ptr<const ListenerList> next;
    do {
        if (current == nullptr) {
            return;
        }
        const auto last = std::find(current->rbegin(), current->rend(), action);
        if (last == current->rend()) {
            return;
        }
        auto list = std::make_shared<ListenerList>(*current);
        // base() points one past the match, hence the minus one: in [A, B, A], removing A gives
        // base() index 3 and erases index 2.
        list->erase(list->begin() + (std::distance(current->begin(), last.base()) - 1));
        next = std::move(list);
    } while (!holderAction.compare_exchange_weak(current, next));
}

void EventHolder::Invoke() const {
    // The local reference keeps this list alive even if a listener swaps the holder's list or clears the bus.
    const std::shared_ptr<const ListenerList> list = holderAction.load();
    if (list == nullptr) {
        return;
    }
    for (const Listener& listener : *list) {
        listener();
    }
}

void EventHolder::ClearListener() {
    holderAction.store(nullptr);
}

}  // namespace CoreExtensions
