#include "engine/core/object.h"

#include "engine/core/detail/object_table.h"
#include "engine/core/detail/runtime_context.h"

namespace engine {
namespace {

int32_t nextInstanceId = 1;

}  // namespace

Object::Object() : table(detail::ActiveContext().objects) {
    slot = table->Add(*this);
    generationCell = &table->GenerationCell(slot);
    generation = *generationCell;
    instanceId = nextInstanceId++;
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
