#include "engine/core/detail/runtime_context.h"

#include "engine/core/detail/object_table.h"

namespace engine::detail {
namespace {

RuntimeContext* current = nullptr;

// Never destroyed: objects made with no runtime may be destroyed by the statics that hold them at exit.
RuntimeContext& ProcessContext() {
    static RuntimeContext* process = [] {
        auto* context = new RuntimeContext;
        context->objects = &ObjectTable::Acquire();
        return context;
    }();
    return *process;
}

}  // namespace

RuntimeContext* CurrentContext() {
    return current;
}

void SetCurrentContext(RuntimeContext* context) {
    current = context;
}

RuntimeContext& ActiveContext() {
    return current != nullptr ? *current : ProcessContext();
}

}  // namespace engine::detail
