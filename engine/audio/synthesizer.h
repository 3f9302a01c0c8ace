#pragma once
// Renders sound parameters to 16-bit mono samples at kSoundSampleRate. Every sample is worked out in
// integers (phase accumulators, fixed-point envelopes and filters, seeded xorshift noise); floating point
// only turns the parameters into those integers once per voice, with plain arithmetic. So the same file
// gives the same bytes at every optimisation level and on every machine.

#include <cstdint>
#include <vector>

#include "engine/audio/sound_parameters.h"

namespace engine {

std::vector<int16_t> RenderSound(const SoundParameters& parameters);

}  // namespace engine
