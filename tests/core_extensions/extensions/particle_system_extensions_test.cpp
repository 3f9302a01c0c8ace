// Safe play and stop: child effects by default, the stop behaviours, unset and destroyed effects.

#include <gtest/gtest.h>

#include "core_extensions/extensions/particle_system_extensions.h"
#include "engine/testing/harness.h"
#include "engine/core/log.h"

namespace CoreExtensions {
namespace {

using PE = ParticleSystemExtensions;

// Plays and stops a parent effect with one child effect beneath it, and tells from the particle
// counts and playing flags which of the two a call reached. The fixture gives both the same single
// burst of 20 at time zero, so a count reads as either the full burst or nothing. Tests that look
// at counts advance the harness after playing, because the burst is emitted during that step and
// not by the play call.
class SafeEffects : public ::testing::Test {
protected:
    engine::Harness harness;
    engine::ParticleSystem* confetti = nullptr;
    engine::ParticleSystem* sparks = nullptr;

    engine::ParticleSystem* Add(engine::GameObject& object) {
        auto* effect = object.AddComponent<engine::ParticleSystem>();
        // Without this an effect could be playing on its own, and a playing flag would not show
        // that the helper started it.
        effect->isPlayingOnActivate = false;
        // No steady emission, so the burst alone decides the count; the lifetime below keeps its
        // particles alive through the test.
        effect->rateOverTime = 0.0f;
        effect->startLifetime = 5.0f;
        effect->bursts = {engine::ParticleBurst{0.0f, 20, 1, 0.0f}};
        return effect;
    }
    void SetUp() override {
        auto& root = harness.GetScene().CreateObject("Confetti");
        confetti = Add(root);
        sparks = Add(harness.GetScene().CreateObject("Sparks", &root.GetTransform()));
    }
};

TEST_F(SafeEffects, PlayReachesTheChildEffectsByDefault) {
    PE::SafePlay(confetti);
    harness.Advance();
    EXPECT_EQ(confetti->ParticleCount(), 20);
    EXPECT_EQ(sparks->ParticleCount(), 20);
}

TEST_F(SafeEffects, PlayWithoutChildrenLeavesThemStill) {
    PE::SafePlay(confetti, false);
    harness.Advance();
    EXPECT_EQ(confetti->ParticleCount(), 20);
    EXPECT_FALSE(sparks->IsPlaying());
}

TEST_F(SafeEffects, StopByDefaultStopsEmittingAndClearsTheChildrenToo) {
    PE::SafePlay(confetti);
    harness.Advance();
    // No Advance follows, so the clearing has to take effect within the call itself.
    PE::SafeStop(confetti);
    EXPECT_EQ(confetti->ParticleCount(), 0);
    EXPECT_EQ(sparks->ParticleCount(), 0);
    EXPECT_FALSE(sparks->IsPlaying());
}

TEST_F(SafeEffects, StopEmittingOnlyKeepsTheParticlesAlive) {
    PE::SafePlay(confetti);
    harness.Advance();
    PE::SafeStop(confetti, true, engine::ParticleSystemStopBehavior::StopEmitting);
    EXPECT_FALSE(confetti->IsEmitting());
    EXPECT_EQ(confetti->ParticleCount(), 20);
    EXPECT_EQ(sparks->ParticleCount(), 20);
    // The parent has already stopped emitting; this second stop still clears its 20 particles, and
    // the false spares the child's 20.
    PE::SafeStop(confetti, false, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(confetti->ParticleCount(), 0);
    EXPECT_EQ(sparks->ParticleCount(), 20);
}

TEST_F(SafeEffects, UnsetAndDestroyedEffectsAreSkippedQuietly) {
    engine::LogCapture log;
    PE::SafePlay(static_cast<engine::ParticleSystem*>(nullptr));
    PE::SafeStop(static_cast<engine::ParticleSystem*>(nullptr));
    PE::SafePlay(engine::Handle<engine::ParticleSystem>());
    // Taken while the effect lives, so it later stands for a destroyed effect, unlike the empty
    // handle above.
    const engine::Handle<engine::ParticleSystem> held(confetti);
    harness.GetScene().DestroyImmediate(&confetti->GetGameObject());
    PE::SafePlay(confetti);
    PE::SafePlay(held);
    PE::SafeStop(held);
    EXPECT_FALSE(confetti->IsPlaying());
    EXPECT_FALSE(sparks->IsPlaying());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SafeEffects, AHeldHandlePlaysWhileItsEffectLives) {
    const engine::Handle<engine::ParticleSystem> held(confetti);
    PE::SafePlay(held);
    EXPECT_TRUE(confetti->IsPlaying() && sparks->IsPlaying());
    PE::SafeStop(held, false);
    EXPECT_FALSE(confetti->IsPlaying());
    EXPECT_TRUE(sparks->IsPlaying());
}

}  // namespace
}  // namespace CoreExtensions
