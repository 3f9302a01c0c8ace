#include "core_extensions/events/event_manager.h"

#include <memory>
#include <unordered_map>

#include "core_extensions/events/event_holder.h"

namespace CoreExtensions {

namespace {

struct Registry {
    // Shared so that a holder outlives ClearListeners when a listener clears the bus in the middle of a
    // trigger.
    std::unordered_map<int32_t, std::shared_ptr<EventHolder>> events;
    int32_t lastIndex = 0;
};

// Built on first use, so the bus is ready even for code that runs during static initialisation.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

std::shared_ptr<EventHolder> FindHolder(int32_t id) {
    const auto& events = TheRegistry().events;
    const auto found = events.find(id);
    return found != events.end() ? found->second : nullptr;
}

}  // namespace

int32_t EventManager::NextIndex() {
    Registry& registry = TheRegistry();
    const int32_t index = registry.lastIndex;
    // Wraps instead of overflowing after 2^31 numbers.
    registry.lastIndex = static_cast<int32_t>(static_cast<uint32_t>(index) + 1u);
    return index;
}

void EventManager::AddAction(int32_t id, const Listener& action) {
    std::shared_ptr<EventHolder>& holder = TheRegistry().events[id];
    if (holder == nullptr) {
        holder = std::make_shared<EventHolder>();
    }
    holder->Subscribe(action);
}

void EventManager::RemoveAction(int32_t id, const Listener& action) {
    if (const auto holder = FindHolder(id)) {
        holder->Unsubscribe(action);
    }
}

void EventManager::TriggerAction(int32_t id) {
    if (const auto holder = FindHolder(id)) {
        holder->Invoke();
    }
}

void EventManager::ClearListeners() {
    TheRegistry().events.clear();
}

}  // namespace CoreExtensions
