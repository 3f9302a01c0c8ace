#include "engine/core/signal.h"

namespace engine::detail {

uint64_t NextListenerId() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace engine::detail
