// Particle effects: bursts, rates, lifetimes, gravity and colour over life, and playing and stopping with
// or without child effects; all counted headless.

#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "engine/core/random.h"
#include "engine/core/runtime_scope.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/render/register_render_components.h"

namespace engine {
namespace {

// A burst-only effect that does not start by itself.
ParticleSystem* AddBurstEffect(GameObject& object, int32_t count, float lifetime) {
    auto* effect = object.AddComponent<ParticleSystem>();
    // Must be set before the object's first frame, which is when an effect would start by itself.
    effect->isPlayingOnActivate = false;
    effect->rateOverTime = 0.0f;
    effect->startLifetime = lifetime;
    // The values are time, count, cycles and interval: the whole count at the start of the
    // effect's cycle, once. With the rate at 0, every particle comes from this burst.
    effect->bursts = {ParticleBurst{0.0f, count, 1, 0.0f}};
    return effect;
}

// Three burst effects in a chain, parent to child to grandchild, so a call that reaches only
// direct children is caught. Their counts, 30, 10 and 5, differ, so a mixed-up effect shows in the
// number. The pointers are borrowed from the harness's scene and last no longer than it does.
class Confetti : public ::testing::Test {
protected:
    Harness harness;
    GameObject* root = nullptr;
    ParticleSystem* parent = nullptr;
    ParticleSystem* child = nullptr;
    ParticleSystem* grandchild = nullptr;

    void SetUp() override {
        Scene& scene = harness.GetScene();
        root = &scene.CreateObject("Confetti");
        parent = AddBurstEffect(*root, 30, 2.0f);
        child = AddBurstEffect(scene.CreateObject("Sparks", &root->GetTransform()), 10, 2.0f);
        grandchild = AddBurstEffect(scene.CreateObject("Glitter", &child->GetTransform()), 5, 2.0f);
    }
};

TEST_F(Confetti, PlayWithChildrenPlaysTheWholeTree) {
    parent->Play();
    EXPECT_TRUE(parent->IsPlaying() && child->IsPlaying() && grandchild->IsPlaying());
    // Play only marks the effects as playing; the bursts at time 0 come with the first frame.
    harness.Advance();
    EXPECT_EQ(parent->ParticleCount(), 30);
    EXPECT_EQ(child->ParticleCount(), 10);
    EXPECT_EQ(grandchild->ParticleCount(), 5);
}

TEST_F(Confetti, PlayWithoutChildrenPlaysThisEffectAlone) {
    parent->Play(false);
    harness.Advance();
    EXPECT_EQ(parent->ParticleCount(), 30);
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_EQ(grandchild->ParticleCount(), 0);
}

TEST_F(Confetti, StopEmittingAndClearEmptiesEveryEffectAtOnce) {
    parent->Play();
    harness.Advance();
    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    // No frame runs between the stop and these checks, so the clearing has to happen inside Stop
    // itself.
    for (ParticleSystem* effect : {parent, child, grandchild}) {
        EXPECT_EQ(effect->ParticleCount(), 0);
        EXPECT_FALSE(effect->IsPlaying());
        EXPECT_FALSE(effect->IsEmitting());
    }
    EXPECT_FALSE(parent->IsEffectAlive());
}

TEST_F(Confetti, StopEmittingLetsTheParticlesAliveLiveOutTheirLifetime) {
    // With the burst alone the count would stay at 30 even if the stop did nothing; the rate makes
    // a failed stop show.
    parent->rateOverTime = 60.0f;
    parent->Play();
    harness.Advance();
    // Read rather than fixed at 30, because the first frame may add particles from the rate to the
    // burst.
    const int32_t alive = parent->ParticleCount();
    parent->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    EXPECT_EQ(parent->ParticleCount(), alive);
    EXPECT_EQ(child->ParticleCount(), 10);
    EXPECT_FALSE(parent->IsPlaying());
    EXPECT_TRUE(parent->IsEffectAlive());
    harness.AdvanceSeconds(1.0f);
    EXPECT_EQ(parent->ParticleCount(), alive);  // no new ones, none dead yet
    // About 2.1 s have passed since the stop, more than the 2 s lifetime, so even the youngest
    // particle is gone.
    harness.AdvanceSeconds(1.1f);
    EXPECT_EQ(parent->ParticleCount(), 0);
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_FALSE(parent->IsEffectAlive());
}

TEST_F(Confetti, StopWithoutChildrenLeavesTheChildrenPlaying) {
    parent->Play();
    harness.Advance();
    parent->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(parent->ParticleCount(), 0);
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_EQ(child->ParticleCount(), 10);
    // With children the answer is yes because of the child's particles; without them only the
    // parent counts, and it was cleared.
    EXPECT_TRUE(parent->IsEffectAlive(true));
    EXPECT_FALSE(parent->IsEffectAlive(false));
}

TEST_F(Confetti, PlayingAgainAfterAStopStartsANewCycle) {
    parent->Play(false);
    harness.Advance();
    parent->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    parent->Play(false);
    // Play itself sets the time back to 0, before any frame runs.
    EXPECT_EQ(parent->PlaybackTime(), 0.0f);
    harness.Advance();
    EXPECT_EQ(parent->ParticleCount(), 30);
    // Play while playing does not restart the cycle or burst again.
    harness.Advance();
    parent->Play(false);
    harness.Advance();
    EXPECT_EQ(parent->ParticleCount(), 30);
}

TEST_F(Confetti, ClearRemovesParticlesButKeepsPlaying) {
    parent->Play();
    harness.Advance();
    parent->Clear();
    // Counts are not negative, so a sum of 0 means that Clear reached the child too.
    EXPECT_EQ(parent->ParticleCount() + child->ParticleCount(), 0);
    EXPECT_TRUE(parent->IsPlaying());
}

TEST_F(Confetti, AnEffectPlayedWhileInactiveRunsOnceActive) {
    root->SetActive(false);
    parent->Play();
    // The play is remembered, but no time may pass while the object is inactive: if it did, the
    // burst at time 0 would be over before the object is active again.
    harness.Advance(3);
    EXPECT_EQ(parent->ParticleCount(), 0);
    root->SetActive(true);
    harness.Advance();
    EXPECT_EQ(parent->ParticleCount(), 30);
    EXPECT_EQ(grandchild->ParticleCount(), 5);
}

// One effect that does not start by itself, so each test sets its values first and then calls
// Play, Emit or Simulate.
class Emission : public ::testing::Test {
protected:
    Harness harness;
    ParticleSystem* effect = nullptr;
    void SetUp() override {
        effect = harness.GetScene().CreateObject("Effect").AddComponent<ParticleSystem>();
        effect->isPlayingOnActivate = false;
    }
    // Frames of exactly `seconds`, so burst moments fall on frame edges.
    void Frames(int count, float seconds) {
        // The length stays set for later frames, until the next call changes it.
        harness.GetRuntime().SetHeadlessDelta(seconds);
        harness.Advance(count);
    }
};

TEST_F(Emission, TheRateEmitsItsCountPerSecondWithoutLosingFractions) {
    effect->rateOverTime = 10.0f;
    effect->startLifetime = 100.0f;
    effect->Play();
    // Each frame is owed 10 / 60, about 0.17 of a particle. The fraction has to carry over:
    // rounded down in every frame, it would never emit at all. After 60 frames 10 are due, after
    // 300 frames 50, and the 100 s lifetime keeps any from dying.
    Frames(60, 1.0f / 60.0f);
    EXPECT_NEAR(effect->ParticleCount(), 10, 1);
    Frames(240, 1.0f / 60.0f);
    EXPECT_NEAR(effect->ParticleCount(), 50, 1);
}

TEST_F(Emission, RepeatedBurstsFireAtTheirMoments) {
    effect->rateOverTime = 0.0f;
    effect->startLifetime = 100.0f;
    effect->isLooping = false;
    effect->duration = 1.0f;
    effect->bursts = {ParticleBurst{0.1f, 4, 3, 0.1f}};  // at 0.1, 0.2 and 0.3
    effect->Play();
    // The checks fall midway between two bursts, so rounding in the summed frame times cannot move
    // a burst across them.
    Frames(3, 0.05f);  // 0.15 s
    EXPECT_EQ(effect->ParticleCount(), 4);
    Frames(2, 0.05f);  // 0.25 s
    EXPECT_EQ(effect->ParticleCount(), 8);
    // Runs to 1.25 s, past the end of the cycle, to show that no fourth burst comes: 3 times 4 is
    // 12.
    Frames(20, 0.05f);
    EXPECT_EQ(effect->ParticleCount(), 12);
}

TEST(BurstCounting, NoRepeatIsCountedTwiceOrLostWhateverTheFrameLength) {
    // Some lengths divide the 0.1 s interval evenly, so repeats fall on frame edges, where
    // rounding could count one in both frames or in neither. Others never line up with it, and 0.3
    // s has to fit several repeats into one frame.
    for (const float delta : {0.1f, 0.05f, 1.0f / 60.0f, 0.03f, 0.07f, 0.3f, 0.02f}) {
        Harness harness;
        harness.GetRuntime().SetHeadlessDelta(delta);
        auto* effect = harness.GetScene().CreateObject("Effect").AddComponent<ParticleSystem>();
        effect->isPlayingOnActivate = false;
        effect->rateOverTime = 0.0f;
        effect->startLifetime = 100.0f;
        effect->duration = 2.0f;
        effect->isLooping = false;
        // One repeats every 0.1 s to the end of the cycle (20 in all), one fires 100 at 0.1, 0.2 and 0.3.
        effect->bursts = {ParticleBurst{0.0f, 1, 0, 0.1f}, ParticleBurst{0.1f, 100, 3, 0.1f}};
        effect->Play();
        harness.AdvanceSeconds(3.0f);
        EXPECT_EQ(effect->ParticleCount(), 20 + 300) << "frames of " << delta << " s";
    }
}

TEST_F(Emission, ALoopingCycleBurstsEveryCycle) {
    effect->rateOverTime = 0.0f;
    effect->startLifetime = 100.0f;
    effect->duration = 1.0f;
    effect->bursts = {ParticleBurst{0.0f, 5, 1, 0.0f}};
    effect->Play();
    Frames(35, 0.1f);  // 3.5 s: bursts at 0, 1, 2 and 3
    EXPECT_EQ(effect->ParticleCount(), 20);
    // The time starts over with each cycle, so 3.5 s leaves 0.5; the tolerance covers the rounding
    // of 35 added frames.
    EXPECT_NEAR(effect->PlaybackTime(), 0.5f, 1e-3f);
}

TEST_F(Emission, ACycleWithoutLoopStopsEmittingAndEndsWithItsLastParticle) {
    effect->isLooping = false;
    effect->duration = 0.5f;
    effect->rateOverTime = 20.0f;
    effect->startLifetime = 1.0f;
    effect->Play();
    // 0.6 s is past the 0.5 s cycle but short of the 1 s lifetime, so all of the 20 * 0.5 = 10
    // particles are still there, and they keep the effect playing.
    Frames(6, 0.1f);
    EXPECT_FALSE(effect->IsEmitting());
    EXPECT_TRUE(effect->IsPlaying());
    const int32_t emitted = effect->ParticleCount();
    EXPECT_NEAR(emitted, 10, 1);
    // At 1.6 s even a particle born at the very end of the cycle, 0.5 s, has passed its 1 s of
    // life.
    Frames(10, 0.1f);
    EXPECT_EQ(effect->ParticleCount(), 0);
    EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(Emission, MaxParticlesCapsTheCount) {
    effect->rateOverTime = 0.0f;
    effect->maxParticles = 25;
    effect->bursts = {ParticleBurst{0.0f, 40, 1, 0.0f}};
    effect->Play();
    Frames(1, 0.1f);
    // A burst over the cap is cut down to what fits, not dropped.
    EXPECT_EQ(effect->ParticleCount(), 25);
    // Particles asked for by hand obey the same cap.
    effect->Emit(5);
    EXPECT_EQ(effect->ParticleCount(), 25);
}

TEST_F(Emission, ParticlesFlyWithinTheConeAndFallWithGravity) {
    effect->GetTransform().SetPosition({0, 5, 0});
    effect->GetTransform().SetEulerAngles({-90, 0, 0});  // forward points up
    effect->shapeAngle = 30.0f;
    effect->startSpeed = 4.0f;
    effect->gravityModifier = 1.0f;
    // Emit works without Play and adds the particles at once, so the loop below sees them before
    // any has moved.
    effect->Emit(200);
    ASSERT_EQ(effect->ParticleCount(), 200);
    for (const Particle& particle : effect->Particles()) {
        EXPECT_EQ(particle.position, glm::vec3(0, 5, 0));
        EXPECT_NEAR(glm::length(particle.velocity), 4.0f, 1e-4f);
        // The upward part of the velocity divided by the speed is the cosine of the angle from
        // straight up. Within 30 degrees it is at least 0.866, so y is at least about 3.46.
        EXPECT_GE(particle.velocity.y / 4.0f, std::cos(glm::radians(30.0f)) - 1e-5f);
    }
    const float upward = effect->Particles()[0].velocity.y;
    effect->Simulate(0.5f);
    // Half a second of gravity takes 9.81 * 0.5 = 4.905 off the upward speed.
    EXPECT_NEAR(effect->Particles()[0].velocity.y, upward - 9.81f * 0.5f, 1e-4f);
}

TEST_F(Emission, ColourOverLifeFadesTowardsTheEndColour) {
    effect->hasColorOverLifetime = true;
    effect->startColor = {1, 0, 0, 1};
    effect->colorOverLifetimeStart = {1, 1, 1, 1};
    effect->colorOverLifetimeEnd = {1, 1, 1, 0};
    effect->startLifetime = 1.0f;
    effect->Emit(1);
    EXPECT_EQ(effect->Particles()[0].color, glm::vec4(1, 0, 0, 1));
    effect->Simulate(0.75f);
    // At 0.75 of its life the fade's alpha has gone from 1 to 0.25. The fade multiplies the start
    // colour, so a red particle under a white fade stays red.
    EXPECT_NEAR(effect->Particles()[0].color.w, 0.25f, 1e-5f);
    EXPECT_EQ(effect->Particles()[0].color.x, 1.0f);
}

TEST(ParticleDeterminism, TheSameSeedReplaysTheSameParticles) {
    auto run = [](uint64_t seed) {
        Harness harness(seed);
        auto* effect = harness.GetScene().CreateObject("Effect").AddComponent<ParticleSystem>();
        // With a radius the starting points are drawn at random too, not just the directions.
        effect->shapeRadius = 1.0f;
        harness.Advance(90);
        std::vector<glm::vec3> positions;
        // The positions are copied out, since the effect ends with its harness when run returns.
        for (const Particle& particle : effect->Particles())
            positions.push_back(particle.position);
        return positions;
    };
    const auto first = run(7);
    // Two empty lists would be equal as well and prove nothing.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST(ParticleScene, EffectsLoadFromFilesAndPlayOnActivationByDefault) {
    Harness harness;
    // The scene text names its components by type, so the types have to be registered before it is
    // loaded.
    RegisterRenderComponents(harness.Components());
    ASSERT_TRUE(harness.LoadSceneText(R"({"objects": [
        {"name": "Auto", "components": [{"type": "ParticleSystem", "rateOverTime": 0,
            "bursts": [{"time": 0, "count": 12, "cycles": 1, "interval": 0}]}]},
        {"name": "Manual", "components": [{"type": "ParticleSystem", "isPlayingOnActivate": false}]}]})"));
    auto* automatic = harness.Find<ParticleSystem>("Auto");
    auto* manual = harness.Find<ParticleSystem>("Manual");
    // The play waits for the first frame, then bursts in that frame.
    EXPECT_FALSE(automatic->IsPlaying());
    harness.Advance();
    EXPECT_TRUE(automatic->IsPlaying());
    EXPECT_FALSE(manual->IsPlaying());
    EXPECT_EQ(automatic->ParticleCount(), 12);
    EXPECT_EQ(manual->ParticleCount(), 0);
}

TEST(ParticleAutoPlay, WaitsForTheFirstFrameAndRepeatsOnReactivation) {
    Harness harness;
    Scene& scene = harness.GetScene();
    auto* automatic = scene.CreateObject("Auto").AddComponent<ParticleSystem>();
    auto* turnedOff = scene.CreateObject("Off").AddComponent<ParticleSystem>();
    turnedOff->isPlayingOnActivate = false;
    auto* stoppedEarly = scene.CreateObject("Stopped").AddComponent<ParticleSystem>();
    // Cancels the automatic play that is still waiting for the first frame.
    stoppedEarly->Stop();
    harness.Advance();
    EXPECT_TRUE(automatic->IsPlaying());
    EXPECT_FALSE(turnedOff->IsPlaying());
    EXPECT_FALSE(stoppedEarly->IsPlaying());

    // Stopped first, so that playing again below can only come from the reactivation.
    automatic->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    automatic->GetGameObject().SetActive(false);
    automatic->GetGameObject().SetActive(true);
    // No frame has run since: unlike the first time, a reactivated effect plays at once.
    EXPECT_TRUE(automatic->IsPlaying());
    stoppedEarly->GetGameObject().SetActive(false);
    stoppedEarly->GetGameObject().SetActive(true);
    // The early stop cancelled one automatic play only; it does not switch the setting off.
    EXPECT_TRUE(stoppedEarly->IsPlaying());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Confetti in many colours: each particle takes the next colour of the cycle, fading over life from its
// own colour, and the cycle leaves the random draws (so the rest of a seeded race) as they were.
TEST(ParticleColourCycle, ParticlesTakeTheColoursInTurnAndKeepTheirOwnOverLife) {
    Harness harness;
    auto& object = harness.GetScene().CreateObject("Confetti");
    // Seven particles go through the three colours twice and start a third round: particle 6 takes
    // colour 6 % 3 = 0, red again.
    ParticleSystem* effect = AddBurstEffect(object, 7, 2.0f);
    const std::vector<glm::vec4> cycle{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    effect->startColorCycle = cycle;
    effect->hasColorOverLifetime = true;
    // The fade goes from white to transparent white, so only alpha may change and the other
    // channels can be compared exactly.
    effect->colorOverLifetimeStart = glm::vec4(1.0f);
    effect->colorOverLifetimeEnd = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    effect->Play();
    harness.Advance();
    ASSERT_EQ(effect->ParticleCount(), 7);
    for (int32_t i = 0; i < 7; ++i) {
        const glm::vec4 wanted = cycle[static_cast<size_t>(i) % cycle.size()];
        const glm::vec4 color = effect->Particles()[static_cast<size_t>(i)].color;
        EXPECT_EQ(glm::vec3(color), glm::vec3(wanted)) << i;
        EXPECT_GT(color.w, 0.9f) << i;
    }
    harness.AdvanceSeconds(1.0f);
    const glm::vec4 halfway = effect->Particles()[1].color;
    EXPECT_EQ(glm::vec3(halfway), glm::vec3(cycle[1])) << "the fade keeps the particle's own colour";
    // About 1 s of the 2 s life has passed. The tolerance of 0.05 stands for 0.1 s, enough for the
    // extra first frame.
    EXPECT_NEAR(halfway.w, 0.5f, 0.05f);
}

TEST(ParticleColourCycle, TheCycleDrawsNoMoreRandomNumbers) {
    std::vector<glm::vec3> positions[2];
    for (int withCycle = 0; withCycle < 2; ++withCycle) {
        // Both rounds use the same seed, so the colour cycle is the only difference between them.
        Harness harness(9);
        auto& object = harness.GetScene().CreateObject("Confetti");
        ParticleSystem* effect = AddBurstEffect(object, 20, 2.0f);
        effect->shapeRadius = 2.0f;
        if (withCycle == 1)
            effect->startColorCycle = {{1, 0, 0, 1}, {0, 1, 0, 1}};
        effect->Play();
        harness.Advance();
        for (const Particle& particle : effect->Particles())
            positions[withCycle].push_back(particle.position);
        // What the game draws next is the same either way.
        RuntimeScope scope(harness.GetRuntime());
        // Random::Value draws from the runtime in scope. One draw more for the colours could leave
        // these positions alone and show only here, so the next value is stored behind them and
        // compared too.
        positions[withCycle].push_back(glm::vec3(Random::Value()));
    }
    EXPECT_EQ(positions[0], positions[1]);
}

}  // namespace
}  // namespace engine
