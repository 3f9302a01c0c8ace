#include "engine/core/object.h"

#include <atomic>

#include "engine/core/detail/object_table.h"
#include "engine/core/detail/runtime_context.h"

namespace engine {
namespace {

// Unique across every runtime of the process: a material instance names its renderer by this number, and
// trigger contacts are ordered by it. Each runtime's own objects still number up in the order they are
// made, whatever other threads make meanwhile, so that order replays.
std::atomic<int32_t> nextInstanceId{1};

}  // namespace

Object::Object() : table(detail::ActiveContext().objects) {
    slot = table->Add(*this);
    generationCell = &table->GenerationCell(slot);
    generation = *generationCell;
    instanceId = nextInstanceId.fetch_add(1, std::memory_order_relaxed);
}

Object::~Object() {
    MarkDestroyed();
}

void Object::MarkDestroyed() {
    if (IsAlive())
        table->Remove(slot);
}

Object* Object::Lookup(uint32_t slot, uint32_t generation) {
    return detail::ActiveContext().objects->Find(slot, generation);
}

size_t Object::LiveCount() {
    return detail::ActiveContext().objects->LiveCount();
}

}  // namespace engine
