#pragma once
// State identifiers: the 32-bit FNV-1a hash of the state name's bytes, read as a signed 32-bit integer.
// Stable across runs and machines, so an identifier written down once keeps naming the same state.

#include <cstdint>
#include <string_view>

#include "engine/core/fnv_hash.h"

namespace engine {

constexpr int32_t AnimationStateHash(std::string_view name) {
    return static_cast<int32_t>(Fnv1a32(name));
}

}  // namespace engine
