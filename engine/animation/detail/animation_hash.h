#pragma once
// State identifiers: the 32-bit FNV-1a hash of the state name's bytes, read as a signed 32-bit integer.
// Stable across runs and machines, so an identifier written down once keeps naming the same state.

#include <cstdint>
#include <string_view>

namespace engine {

constexpr int32_t AnimationStateHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

}  // namespace engine
