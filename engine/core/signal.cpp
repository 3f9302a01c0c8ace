#include "engine/core/signal.h"

#include <atomic>

namespace engine::detail {

uint64_t NextListenerId() {
    // Unique across threads: a token must never remove another thread's listener.
    static std::atomic<uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace engine::detail
