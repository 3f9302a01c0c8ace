/*
 * Renders sound parameters to 16-bit samples. RenderSound places each note in a 32-bit mix through
 * AddNote, which runs a fresh VoiceRenderer over the note's length; the sum is clamped to 16 bits
 * at the very end. Floating point is used only to set a note up: pitch, stage lengths, levels and
 * filter coefficients become integers in the constructor, and each sample is then computed in
 * integers alone.
 */
#include "engine/audio/synthesizer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr int32_t kFull = 32767;  // Q15 one
constexpr double kTwoPi = 6.283185307179586;

// 2^(k/12) for k = 0..11; octaves are exact doublings on top.
constexpr std::array<double, 12> kSemitoneRatios{1.0,
                                                 1.0594630943592953,
                                                 1.122462048309373,
                                                 1.189207115002721,
                                                 1.2599210498948732,
                                                 1.3348398541700344,
                                                 1.4142135623730951,
                                                 1.4983070768766815,
                                                 1.5874010519681994,
                                                 1.6817928305074290,
                                                 1.7817974362806785,
                                                 1.8877486253633868};

double SemitoneRatio(int32_t semitones) {
    // Rounds the octave down for negative offsets too, so `step` stays within 0 to 11 and can
    // index the table. For -1 the octave is -1 and the step 11, giving 1.8877 / 2, about 0.944;
    // for -12 they are -1 and 0, giving 0.5.
    int32_t octave = semitones >= 0 ? semitones / 12 : -((11 - semitones) / 12);
    const int32_t step = semitones - octave * 12;
    double ratio = kSemitoneRatios[static_cast<size_t>(step)];
    for (; octave > 0; --octave)
        ratio *= 2.0;
    for (; octave < 0; ++octave)
        ratio /= 2.0;
    return ratio;
}

// Rounds to the nearest sample, for lengths that are not negative: 0.1 s gives 2205.
int64_t Samples(double seconds) {
    return static_cast<int64_t>(seconds * kSoundSampleRate + 0.5);
}

// The phase step per sample of a tone at `hertz`, in 1/2^32 of a period.
int64_t PhaseStep(double hertz) {
    // A full period is 2^32, so the 32-bit phase wraps by itself at the period's end. 440 Hz gives
    // a step of 85704563.
    return static_cast<int64_t>(hertz * 4294967296.0 / kSoundSampleRate + 0.5);
}

// A one-pole filter's coefficient in Q16 for a cut-off at `hertz`.
int64_t PoleCoefficient(double hertz) {
    const double w = kTwoPi * hertz / kSoundSampleRate;
    // The form w / (1 + w) stays below one for any cut-off, so the filter state moves towards its
    // input without overshooting. At 11025 Hz it is about 0.76.
    return static_cast<int64_t>(65536.0 * w / (1.0 + w) + 0.5);
}

int32_t Q15(double level) {
    return static_cast<int32_t>(level * kFull + 0.5);
}

// The state must not be zero, since zero maps to itself; parsed seeds start at 1.
uint32_t NextNoise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Produces one note. Next must be called with 0, 1, 2 and so on, because the phase, noise and
// filter states carry over from sample to sample. The voice is held by reference and must outlive
// the renderer.
class VoiceRenderer {
public:
    VoiceRenderer(const SoundVoice& voice, double pitchRatio)
        : voice(voice),
          stepStart(PhaseStep(voice.frequency * pitchRatio)),
          stepEnd(PhaseStep(voice.frequencyEnd * pitchRatio)),
          dutyPhase(static_cast<uint32_t>(static_cast<double>(voice.duty) * 4294967295.0)),
          attack(Samples(voice.attack)),
          decay(Samples(voice.decay)),
          hold(Samples(voice.hold)),
          release(Samples(voice.release)),
          sustain(Q15(voice.sustain)),
          volume(Q15(voice.volume)),
          lowPass(voice.lowPass > 0.0f ? PoleCoefficient(voice.lowPass) : 0),
          highPass(voice.highPass > 0.0f ? PoleCoefficient(voice.highPass) : 0),
          noiseState(voice.seed) {
        // Draws the first noise value now; otherwise a noise voice would output zero until its
        // phase first wrapped.
        noiseValue = NoiseSample();
    }

    int64_t Length() const { return attack + decay + hold + release; }

    // The next sample, in Q15.
    int32_t Next(int64_t index) {
        // Keeps the division below valid for a voice of no length.
        const int64_t length = std::max<int64_t>(Length(), 1);
        // The pitch slides linearly in Hz over the whole envelope, release included.
        const int64_t step = stepStart + (stepEnd - stepStart) * index / length;
        const uint32_t previous = phase;
        phase += static_cast<uint32_t>(step);
        // A phase smaller than before means that a period has ended. Noise holds one random value
        // per period, so the voice's frequency sets how fast it changes.
        if (voice.wave == Waveform::Noise && phase < previous)
            noiseValue = NoiseSample();
        int64_t sample = Wave() * static_cast<int64_t>(Envelope(index)) / kFull;
        if (lowPass != 0) {
            // The product of a 16-bit difference and a Q16 coefficient can exceed 32 bits, hence
            // the 64-bit state.
            lowState += (sample - lowState) * lowPass / 65536;
            sample = lowState;
        }
        if (highPass != 0) {
            // Tracks the low part of the signal with the same kind of filter, then subtracts it,
            // which leaves the high part.
            highState += (sample - highState) * highPass / 65536;
            sample -= highState;
        }
        return static_cast<int32_t>(sample * volume / kFull);
    }

private:
    int32_t NoiseSample() { return static_cast<int32_t>(NextNoise(noiseState) >> 16) - 32768; }

    int32_t Wave() const {
        const auto top = static_cast<int32_t>(phase >> 16);  // 0..65535
        switch (voice.wave) {
            case Waveform::Square:
                return phase < dutyPhase ? kFull : -kFull;
            case Waveform::Saw:
                return top - 32768;
            case Waveform::Triangle:
                // Rises from -32768 at the period's start to 32766 at its middle and falls back
                // the same way.
                return top < 32768 ? top * 2 - 32768 : (65535 - top) * 2 - 32768;
            case Waveform::Sine: {
                // A parabola per half period: within half a percent of a sine, and all integers.
                const int64_t x = top - 32768;  // -1..1 over the period, in Q15
                const int64_t curve = 4 * x * (32768 - (x < 0 ? -x : x)) / 32768;
                // The sign is flipped so that the period starts with its positive half. A quarter
                // in, x is -16384 and the flipped curve 32768, which the clamp brings to 32767.
                return static_cast<int32_t>(std::clamp<int64_t>(-curve, -kFull, kFull));
            }
            case Waveform::Noise:
                return noiseValue;
        }
        return 0;
    }

    int32_t Envelope(int64_t index) const {
        // Each stage takes its length off the index before the next is tried. A stage of zero
        // length fails its test, so its division by zero is never reached.
        if (index < attack)
            return static_cast<int32_t>(index * kFull / attack);
        index -= attack;
        if (index < decay)
            return static_cast<int32_t>(kFull - (kFull - sustain) * index / decay);
        index -= decay;
        if (index < hold)
            return sustain;
        index -= hold;
        if (index < release)
            return static_cast<int32_t>(sustain - sustain * index / release);
        return 0;
    }

    const SoundVoice& voice;
    int64_t stepStart;
    int64_t stepEnd;
    uint32_t dutyPhase;
    int64_t attack;
    int64_t decay;
    int64_t hold;
    int64_t release;
    int32_t sustain;
    int32_t volume;
    int64_t lowPass;
    int64_t highPass;
    uint32_t noiseState;
    uint32_t phase = 0;
    int32_t noiseValue = 0;
    int64_t lowState = 0;
    int64_t highState = 0;
};

// Adds one note of `voice` into `mix` from `start`; past the end it wraps round when `wraps`, else the mix grows.
void AddNote(std::vector<int32_t>& mix, const SoundVoice& voice, double pitchRatio, int64_t start, bool wraps) {
    VoiceRenderer renderer(voice, pitchRatio);
    const int64_t length = renderer.Length();
    if (!wraps && start + length > static_cast<int64_t>(mix.size()))
        mix.resize(static_cast<size_t>(start + length), 0);
    const auto size = static_cast<int64_t>(mix.size());
    // In a wrapping mix of 1000 samples, a note of 300 from 900 fills 900 to 999 and then 0 to
    // 199. A note longer than the mix goes round again and adds to itself.
    for (int64_t i = 0; i < length; ++i)
        mix[static_cast<size_t>((start + i) % size)] += renderer.Next(i);
}

}  // namespace

std::vector<int16_t> RenderSound(const SoundParameters& parameters) {
    std::vector<int32_t> mix;
    if (!parameters.isPattern) {
        for (const SoundVoice& voice : parameters.voices)
            AddNote(mix, voice, 1.0, 0, false);
    } else {
        // The step is rounded once and then multiplied, so all steps are equally long and every
        // voice shares the same grid.
        const int64_t stepSamples = Samples(parameters.stepSeconds);
        mix.assign(static_cast<size_t>(std::max<int64_t>(stepSamples * parameters.steps, 1)), 0);
        for (const SoundVoice& voice : parameters.voices) {
            for (size_t step = 0; step < voice.notes.size(); ++step) {
                // A rest adds nothing and does not cut short an earlier note that is still
                // ringing.
                if (voice.notes[step]) {
                    AddNote(mix, voice, SemitoneRatio(*voice.notes[step]),
                            static_cast<int64_t>(step) * stepSamples, parameters.loops);
                }
            }
        }
    }
    std::vector<int16_t> samples(mix.size());
    // Clamping waits until all notes are summed, so loud peaks flatten instead of wrapping: 40000
    // becomes 32767.
    for (size_t i = 0; i < mix.size(); ++i)
        samples[i] = static_cast<int16_t>(std::clamp<int32_t>(mix[i], -32768, 32767));
    return samples;
}

}  // namespace engine
