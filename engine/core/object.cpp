/*
 * Keeps one process-wide table that maps a slot and generation to a live object. Constructing an
 * object claims a slot, marking it destroyed empties the slot and raises its generation, and a
 * lookup succeeds only while the generations agree, so old handles stay unset even after the slot
 * is reused.
 */
#include "engine/core/object.h"

namespace engine {
namespace {

struct Entry {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Slot 0 is never handed out, so a default handle (slot 0, generation 0) always reads as unset.
struct LiveObjects {
    std::vector<Entry> entries = std::vector<Entry>(1);
    std::vector<uint32_t> freeSlots;
    size_t liveCount = 0;
    int32_t nextInstanceId = 1;
};

LiveObjects& Table() {
    static LiveObjects table;
    return table;
}

}  // namespace

Object::Object() {
    LiveObjects& table = Table();
    if (!table.freeSlots.empty()) {
        slot = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(table.entries.size());
        table.entries.emplace_back();
    }
    Entry& entry = table.entries[slot];
    entry.object = this;
    generation = entry.generation;
    instanceId = table.nextInstanceId++;
    ++table.liveCount;
}

Object::~Object() {
    MarkDestroyed();
}

bool Object::IsAlive() const {
    return Lookup(slot, generation) == this;
}

void Object::MarkDestroyed() {
    LiveObjects& table = Table();
    if (slot == 0)
        return;
    Entry& entry = table.entries[slot];
    // Runs again from the destructor after an earlier mark, when the slot may already belong to a
    // newer object; the test stops it from being freed twice.
    if (entry.object == this && entry.generation == generation) {
        entry.object = nullptr;
        // A handle holding generation 1 stops matching once this makes it 2.
        ++entry.generation;
        table.freeSlots.push_back(slot);
        --table.liveCount;
    }
}

Object* Object::Lookup(uint32_t slot, uint32_t generation) {
    const LiveObjects& table = Table();
    if (slot == 0 || slot >= table.entries.size())
        return nullptr;
    const Entry& entry = table.entries[slot];
    return entry.generation == generation ? entry.object : nullptr;
}

size_t Object::LiveCount() {
    return Table().liveCount;
}

}  // namespace engine
