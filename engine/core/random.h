#pragma once
// The game's "global" random generator: one per runtime, so a seed replays a race whatever else runs in the
// process. These functions draw from the current runtime's generator (see RuntimeScope); with no runtime,
// from the process's own, which starts unseeded. The distributions are our own (not the standard
// library's), so results match on every platform.

#include <cstdint>

namespace engine {

class Random {
public:
    // Integer in [min, max); min when the two are equal (or max < min).
    static int32_t Range(int32_t min, int32_t max);
    // Float in [min, max], both ends reachable.
    static float Range(float min, float max);
    // Float in [0, 1].
    static float Value();

    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed();
    // Raw 32-bit draw, for code that needs its own mapping.
    static uint32_t Next();
};

}  // namespace engine
