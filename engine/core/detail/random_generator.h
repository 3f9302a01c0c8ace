#pragma once
// One runtime's random generator (the process has one more for code that runs with no runtime). Random
// reads the current runtime's; the draws are documented there.

#include <cstdint>
#include <random>

namespace engine::detail {

class RandomGenerator {
public:
    // Unseeded, the sequence of a default-constructed std::mt19937.
    RandomGenerator() = default;

    void Seed(uint64_t seed);
    uint64_t CurrentSeed() const { return seed; }
    uint32_t Next() { return static_cast<uint32_t>(generator()); }
    int32_t Range(int32_t min, int32_t max);
    float Range(float min, float max);
    float Value();

private:
    std::mt19937 generator;
    uint64_t seed = std::mt19937::default_seed;
};

}  // namespace engine::detail
