// Particle effects with the values a hostile level file or a broken time scale gives them: enormous burst
// counts and rates, NaN and infinite rates, durations and steps. The effect never emits past its cap, never
// overflows a count (UndefinedBehaviorSanitizer watches in the asan build) and never hangs.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/testing/harness.h"
#include "engine/render/particle_system.h"

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

struct Extreme {
    const char* label;
    // Sets the effect up; it is playing, looping, with a 1 s cycle and no rate unless this changes it.
    void (*apply)(ParticleSystem& effect);
    float step;         // the one Simulate step (s)
    int32_t particles;  // alive afterwards
};

void PrintTo(const Extreme& extreme, std::ostream* out) {
    *out << extreme.label;
}

class ParticleExtremes : public ::testing::TestWithParam<Extreme> {
protected:
    Harness harness;
};

TEST_P(ParticleExtremes, EmitWithinTheCapAndNeverOverflow) {
    auto* effect = harness.GetScene().CreateObject("Effect").AddComponent<ParticleSystem>();
    effect->isPlayingOnActivate = false;
    effect->rateOverTime = 0.0f;
    effect->duration = 1.0f;
    effect->startLifetime = 100.0f;
    GetParam().apply(*effect);
    effect->Play();

    effect->Simulate(GetParam().step);

    EXPECT_EQ(effect->ParticleCount(), GetParam().particles);
    // And the next ordinary frames go on without trouble.
    effect->Simulate(1.0f / 60.0f);
    effect->Simulate(1.0f / 60.0f);
    EXPECT_LE(effect->ParticleCount(), std::clamp(effect->maxParticles, 0, ParticleSystem::kMostParticles));
}

INSTANTIATE_TEST_SUITE_P(
    Values, ParticleExtremes,
    ::testing::Values(
        // Two windows of a step (before and after the cycle's end) each used to add INT32_MAX.
        Extreme{"largest_burst_across_a_wrap",
                [](ParticleSystem& e) {
                    e.bursts = {ParticleBurst{0.0f, kMaxInt, 1, 0.0f}, ParticleBurst{0.5f, kMaxInt, 1, 0.0f}};
                },
                1.5f, 1000},
        Extreme{"largest_repeating_burst",
                [](ParticleSystem& e) {
                    e.bursts = {ParticleBurst{0.0f, kMaxInt, 0, 1e-30f}};
                },
                0.5f, 1000},
        Extreme{"many_largest_bursts",
                [](ParticleSystem& e) {
                    e.bursts.assign(8, ParticleBurst{0.0f, kMaxInt, kMaxInt, 0.0f});
                },
                0.1f, 1000},
        Extreme{"largest_burst_and_cap",
                [](ParticleSystem& e) {
                    e.maxParticles = kMaxInt;
                    e.bursts = {ParticleBurst{0.0f, kMaxInt, 1, 0.0f}};
                },
                0.1f, ParticleSystem::kMostParticles},
        Extreme{"negative_cap",
                [](ParticleSystem& e) {
                    e.maxParticles = -5;
                    e.rateOverTime = 1000.0f;
                },
                0.5f, 0},
        Extreme{"largest_rate", [](ParticleSystem& e) { e.rateOverTime = std::numeric_limits<float>::max(); },
                0.5f, 1000},
        Extreme{"infinite_rate", [](ParticleSystem& e) { e.rateOverTime = kInf; }, 0.5f, 0},
        Extreme{"nan_rate", [](ParticleSystem& e) { e.rateOverTime = kNaN; }, 0.5f, 0},
        Extreme{"negative_rate", [](ParticleSystem& e) { e.rateOverTime = -kInf; }, 0.5f, 0},
        // A step of many cycles is counted at once; one of a billion cycles used to loop a billion times.
        Extreme{"step_of_a_billion_cycles",
                [](ParticleSystem& e) {
                    e.duration = 0.001f;
                    e.bursts = {ParticleBurst{0.0f, 1, 1, 0.0f}};
                },
                1e6f, 1000},
        Extreme{"largest_step",
                [](ParticleSystem& e) {
                    e.bursts = {ParticleBurst{0.0f, 3, 1, 0.0f}};
                },
                std::numeric_limits<float>::max(), 1000},
        // These steps change nothing: a NaN or infinite step used to spin the cycle loop forever.
        Extreme{"nan_step",
                [](ParticleSystem& e) {
                    e.bursts = {ParticleBurst{0.0f, 3, 1, 0.0f}};
                },
                kNaN, 0},
        Extreme{"infinite_step",
                [](ParticleSystem& e) {
                    e.bursts = {ParticleBurst{0.0f, 3, 1, 0.0f}};
                },
                kInf, 0},
        Extreme{"nan_duration",
                [](ParticleSystem& e) {
                    e.duration = kNaN;
                    e.bursts = {ParticleBurst{0.0f, 3, 1, 0.0f}};
                },
                0.5f, 1000},
        Extreme{"endless_cycle",
                [](ParticleSystem& e) {
                    e.duration = kInf;
                    e.bursts = {ParticleBurst{0.0f, 3, 1, 0.0f}};
                },
                std::numeric_limits<float>::max(), 3},
        Extreme{"nan_burst_timing",
                [](ParticleSystem& e) {
                    e.bursts = {ParticleBurst{kNaN, 3, 0, 0.1f}, ParticleBurst{0.0f, 3, 0, kNaN},
                                ParticleBurst{kInf, 3, 0, 0.1f}, ParticleBurst{0.0f, 2, 1, kInf}};
                },
                0.5f, 5}),
    [](const ::testing::TestParamInfo<Extreme>& info) { return std::string(info.param.label); });

TEST(ParticleExtremesOverTime, AHugeRateIsOwedNoMoreThanTheCapAllows) {
    Harness harness;
    auto* effect = harness.GetScene().CreateObject("Effect").AddComponent<ParticleSystem>();
    effect->rateOverTime = 3e38f;
    effect->startLifetime = 0.05f;
    for (int frame = 0; frame < 30; ++frame) {
        harness.Advance();
        ASSERT_LE(effect->ParticleCount(), 1000);
    }
    EXPECT_GT(effect->ParticleCount(), 0);
    EXPECT_TRUE(std::isfinite(effect->PlaybackTime()));
}

}  // namespace
}  // namespace engine
