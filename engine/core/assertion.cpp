#include "engine/core/assertion.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void FailAssertion(const char* file, int line, const char* condition, const char* fix) {
    // Straight to standard error, not through the log: the log's sink may be what is being misused.
    std::fprintf(stderr, "%s:%d: assertion failed: %s: %s\n", file, line, condition, fix);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::detail
