#pragma once
// FNV-1a over a run of bytes, in 32 and 64 bits: cheap, stable across runs and machines, and good enough
// to tell names apart or to see that a file's bytes changed. Not a defence against anyone choosing bytes.

#include <cstdint>
#include <string_view>

namespace engine {

inline constexpr uint32_t kFnv32Basis = 2166136261u;
inline constexpr uint64_t kFnv64Basis = 14695981039346656037ull;

// Folds `bytes` into a running hash, so a value can be hashed in pieces.
constexpr uint32_t Fnv1a32(std::string_view bytes, uint32_t hash = kFnv32Basis) {
    for (const char byte : bytes) {
        hash ^= static_cast<uint8_t>(byte);
        hash *= 16777619u;
    }
    return hash;
}

constexpr uint64_t Fnv1a64(std::string_view bytes, uint64_t hash = kFnv64Basis) {
    for (const char byte : bytes) {
        hash ^= static_cast<uint8_t>(byte);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace engine
