/*
 * Passes each static call to the generator of the active context, looked up afresh every time, so
 * changing the current runtime between two draws also changes the sequence they come from.
 */
#include "engine/core/random.h"

#include "engine/core/detail/runtime_context.h"

namespace engine {
namespace {

detail::RandomGenerator& Current() {
    return detail::ActiveContext().random;
}

}  // namespace

void Random::Seed(uint64_t seed) {
    Current().Seed(seed);
}
uint64_t Random::CurrentSeed() {
    return Current().CurrentSeed();
}
uint32_t Random::Next() {
    return Current().Next();
}
int32_t Random::Range(int32_t min, int32_t max) {
    return Current().Range(min, max);
}
float Random::Value() {
    return Current().Value();
}
float Random::Range(float min, float max) {
    return Current().Range(min, max);
}

}  // namespace engine
