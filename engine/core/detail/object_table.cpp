/*
 * Gives objects numbered slots and recycles whole tables through one process-wide pool. A slot's
 * generation moves on when its object is removed, so an old pair of slot and generation stops
 * matching in Find. A table goes back to the pool on whichever comes last, Release or the Remove
 * that empties it, so it is not idle while held or occupied.
 */
#include "engine/core/detail/object_table.h"

#include <mutex>

namespace engine::detail {

// Every table ever made, and those free for the next runtime. Never destroyed, so a handle or object that
// outlives the statics at exit still meets live memory.
struct TablePool {
    std::mutex lock;
    std::vector<std::unique_ptr<ObjectTable>> all;
    std::vector<ObjectTable*> idle;

    static TablePool& Get() {
        static TablePool* pool = new TablePool;
        return *pool;
    }
    ObjectTable& Take() {
        const std::lock_guard guard(lock);
        if (idle.empty()) {
            all.emplace_back(new ObjectTable);
            idle.push_back(all.back().get());
        }
        ObjectTable* table = idle.back();
        idle.pop_back();
        table->isHeld = true;
        return *table;
    }
    void GiveBack(ObjectTable& table) {
        const std::lock_guard guard(lock);
        idle.push_back(&table);
    }
};

ObjectTable& ObjectTable::Acquire() {
    return TablePool::Get().Take();
}

void ObjectTable::Release() {
    isHeld = false;
    if (liveCount == 0)
        TablePool::Get().GiveBack(*this);
}

uint32_t ObjectTable::Add(Object& object) {
    uint32_t slot = 0;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = slotCount++;
        // Slots are numbered in order, so at most one chunk is missing: for slot 1024 with one
        // chunk, 1024 / 1024 >= 1 and the second is made.
        if (slot / kChunkSlots >= chunks.size()) {
            auto chunk = std::make_unique<Chunk>();
            // Starting at 1 keeps generation 0 from matching any slot.
            chunk->generations.fill(1);
            chunk->objects.fill(nullptr);
            chunks.push_back(std::move(chunk));
        }
    }
    ChunkOf(slot).objects[slot % kChunkSlots] = &object;
    ++liveCount;
    return slot;
}

void ObjectTable::Remove(uint32_t slot) {
    Chunk& chunk = ChunkOf(slot);
    chunk.objects[slot % kChunkSlots] = nullptr;
    if (++chunk.generations[slot % kChunkSlots] != kRetiredGeneration)
        freeSlots.push_back(slot);
    --liveCount;
    // Kept last: once given back, the table may be taken at once by a runtime on another thread.
    if (liveCount == 0 && !isHeld)
        TablePool::Get().GiveBack(*this);
}

Object* ObjectTable::Find(uint32_t slot, uint32_t generation) const {
    if (slot == 0 || slot >= slotCount)
        return nullptr;
    const Chunk& chunk = ChunkOf(slot);
    return chunk.generations[slot % kChunkSlots] == generation ? chunk.objects[slot % kChunkSlots] : nullptr;
}

}  // namespace engine::detail
