#include "engine/core/detail/random_generator.h"

namespace engine::detail {

void RandomGenerator::Seed(uint64_t newSeed) {
    seed = newSeed;
    std::seed_seq sequence{static_cast<uint32_t>(newSeed), static_cast<uint32_t>(newSeed >> 32)};
    generator.seed(sequence);
}

int32_t RandomGenerator::Range(int32_t min, int32_t max) {
    if (max <= min)
        return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw = Next();
    while (draw >= limit)
        draw = Next();
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

float RandomGenerator::Value() {
    // 24 bits map exactly onto floats, and dividing by 2^24 - 1 makes both 0 and 1 reachable.
    const uint32_t bits = Next() >> 8;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1u));
}

float RandomGenerator::Range(float min, float max) {
    const float t = Value();
    float value = min + (max - min) * t;
    // Rounding may step one ulp past a bound; keep the result inside.
    const float low = min < max ? min : max;
    const float high = min < max ? max : min;
    if (value < low)
        value = low;
    if (value > high)
        value = high;
    return value;
}

}  // namespace engine::detail
