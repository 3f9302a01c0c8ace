#pragma once
// A code-side notification with listeners added and removed by token: the joystick's pointer events,
// a slider's value changes. Listeners run in the order they were added.
//
// Call-order rules: a listener removed while the notification runs is not called any more; a listener
// added while it runs is first called by the next Invoke. A listener may destroy the notification's owner;
// the listeners after it are then skipped.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Names one added listener. Tokens are unique for the whole run, so a token of another notification
// never removes anything here.
struct ListenerToken {
    uint64_t id = 0;
    bool IsSet() const { return id != 0; }
    bool operator==(const ListenerToken&) const = default;
};

namespace detail {
uint64_t NextListenerId();
}

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    // Listeners still waiting in a running Invoke belong to the owner that is going: they are skipped.
    ~Signal() {
        for (const auto& entry : *entries)
            entry->isRemoved = true;
    }
    // Listeners hold their owners' `this`; a copy would call them for the wrong object.
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    ListenerToken Add(Listener listener) {
        auto entry = std::make_shared<Entry>();
        entry->token = ListenerToken{detail::NextListenerId()};
        entry->call = std::move(listener);
        auto changed = std::make_shared<EntryList>(*entries);
        changed->push_back(std::move(entry));
        const ListenerToken token = changed->back()->token;
        entries = std::move(changed);
        return token;
    }
    // False when the token is not (or no longer) one of this notification's listeners.
    bool Remove(ListenerToken token) {
        for (auto it = entries->begin(); it != entries->end(); ++it) {
            if ((*it)->token == token) {
                (*it)->isRemoved = true;
                auto changed = std::make_shared<EntryList>(*entries);
                changed->erase(changed->begin() + (it - entries->begin()));
                entries = std::move(changed);
                return true;
            }
        }
        return false;
    }
    void RemoveAll() {
        for (const auto& entry : *entries)
            entry->isRemoved = true;
        entries = EmptyList();
    }
    size_t ListenerCount() const { return entries->size(); }
    bool Has(ListenerToken token) const {
        for (const auto& entry : *entries) {
            if (entry->token == token)
                return true;
        }
        return false;
    }

    void Invoke(Args... args) const {
        // The list is never changed in place: adding or removing makes a new one. Holding this one keeps
        // it whole however the listeners add, remove or destroy while it runs, and costs no copy of it;
        // nothing here touches `this` after the loop has started.
        const std::shared_ptr<const EntryList> running = entries;
        for (const auto& entry : *running) {
            if (!entry->isRemoved && entry->call)
                entry->call(args...);
        }
    }

private:
    struct Entry {
        ListenerToken token;
        Listener call;
        bool isRemoved = false;
    };
    using EntryList = std::vector<std::shared_ptr<Entry>>;
    // Shared by every signal with no listeners, so that one costs no allocation of its own.
    static std::shared_ptr<const EntryList> EmptyList() {
        static const std::shared_ptr<const EntryList> empty = std::make_shared<const EntryList>();
        return empty;
    }
    std::shared_ptr<const EntryList> entries = EmptyList();
};

// The program's parameterless notification: the joystick's OnPointerDownEvent and OnPointerUpEvent.
using SimpleEvent = Signal<>;

}  // namespace engine
