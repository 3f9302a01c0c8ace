#pragma once
// The live-object table of one runtime (or of the process, for objects made while no runtime is current):
// a slot per object, and per slot a generation that moves on when its object dies. A handle keeps the
// address of its slot's generation cell, so testing it is one load and one compare, against the table the
// object was made in whichever runtime is current.
//
// A table's memory is never given back: a runtime hands its table back when it goes, and the next runtime
// made reuses it with every generation kept, so a handle that outlives its runtime still reads false rather
// than touching freed memory. A table with objects left alive (a material held past its runtime) waits
// until the last of them is destroyed before it is reused. A table is used by its runtime's thread; only the
// pool of tables is shared between threads, behind a lock.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Object;

namespace detail {

class ObjectTable {
public:
    // A table no one else holds: a new one, or one that a dead runtime left empty.
    static ObjectTable& Acquire();
    // The holder is done with it; it is reused once its last object is gone.
    void Release();

    // Takes a free slot for `object`; its generation is read through GenerationCell.
    uint32_t Add(Object& object);
    // The object in `slot` died: the slot's generation moves on and the slot is freed for reuse.
    void Remove(uint32_t slot);
    const uint32_t& GenerationCell(uint32_t slot) const {
        return ChunkOf(slot).generations[slot % kChunkSlots];
    }
    // The object in `slot` when its generation is still `generation`, else null.
    Object* Find(uint32_t slot, uint32_t generation) const;
    size_t LiveCount() const { return liveCount; }

    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

private:
    ObjectTable() = default;

    static constexpr uint32_t kChunkSlots = 1024;
    // A slot whose generation reaches this is never handed out again, so a generation never repeats.
    static constexpr uint32_t kRetiredGeneration = UINT32_MAX;
    struct Chunk {
        std::array<uint32_t, kChunkSlots> generations;
        std::array<Object*, kChunkSlots> objects;
    };
    const Chunk& ChunkOf(uint32_t slot) const { return *chunks[slot / kChunkSlots]; }
    Chunk& ChunkOf(uint32_t slot) { return *chunks[slot / kChunkSlots]; }

    // Chunks never move once made: handles point into them.
    std::vector<std::unique_ptr<Chunk>> chunks;
    std::vector<uint32_t> freeSlots;
    uint32_t slotCount = 1;  // slot 0 stays empty, so Find(0, 0) is null
    size_t liveCount = 0;
    bool isHeld = false;

    friend struct TablePool;
};

}  // namespace detail
}  // namespace engine
