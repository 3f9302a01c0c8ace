#pragma once
// A particle effect simulated on the CPU, every frame, from the global random generator (so a seed replays
// it and headless runs can count particles). Particles start at the object, fly out within a cone around its
// forward, fall with gravity and fade by their colour over life; they live in world space. An effect's child
// effects are the ParticleSystems of the object's descendants: Play, Stop and Clear reach them too unless
// told otherwise. A ParticleSystemRenderer on the same object draws the particles.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class FieldVisitor;

enum class ParticleSystemStopBehavior : int32_t {
    StopEmittingAndClear = 0,  // no new particles, and the ones alive vanish at once
    StopEmitting = 1,          // no new particles; the ones alive live out their lifetime
};

// A number of particles emitted at once at a moment of each cycle, optionally repeated.
struct ParticleBurst {
    float time = 0.0f;  // into the cycle (s)
    int32_t count = 30;
    int32_t cycles = 1;      // how many times; 0 repeats every interval until the cycle ends
    float interval = 0.01f;  // between repeats (s)

    void Reflect(FieldVisitor& visitor);
};

struct Particle {
    glm::vec3 position{0.0f};  // (world units)
    glm::vec3 velocity{0.0f};  // (world units/s)
    glm::vec4 color{1.0f};
    glm::vec4 startColor{1.0f};  // the colour it was born with, which colour over life multiplies
    float size = 1.0f;      // (world units)
    float age = 0.0f;       // (s)
    float lifetime = 1.0f;  // (s)
};

class ParticleSystem : public Component {
    ENGINE_COMPONENT("ParticleSystem")
public:
    float duration = 5.0f;            // length of one emission cycle (s)
    bool isLooping = true;            // start the next cycle when one ends; otherwise emission stops
    bool isPlayingOnActivate = true;  // play this effect (not its children) before its first frame and
                                      // whenever it becomes active again
    float startLifetime = 5.0f;       // (s)
    float startSpeed = 5.0f;          // (world units/s)
    float startSize = 1.0f;           // (world units)
    glm::vec4 startColor{1.0f};
    // When not empty, particles take these colours in turn instead of startColor (confetti in many
    // colours). Taken in turn rather than drawn, so the random draws per particle stay the same.
    std::vector<glm::vec4> startColorCycle;
    float gravityModifier = 0.0f;  // times the world's gravity, 9.81 world units/s^2 downwards
    float rateOverTime = 10.0f;    // (particles/s)
    std::vector<ParticleBurst> bursts;
    int32_t maxParticles = 1000;  // emission beyond this many living particles is dropped

    // The most particles any effect keeps alive, whatever maxParticles says: a level asking for two billion
    // would otherwise allocate until the phone stops the game.
    static constexpr int32_t kMostParticles = 100000;
    float shapeAngle = 25.0f;  // half-angle of the emission cone around the forward (degrees)
    float shapeRadius = 0.0f;  // radius of the disc, across the forward, particles start on (world units)
    bool hasColorOverLifetime = false;  // multiply the start colour by a blend from start to end over life
    glm::vec4 colorOverLifetimeStart{1.0f};
    glm::vec4 colorOverLifetimeEnd{1.0f, 1.0f, 1.0f, 0.0f};

    // Starts a cycle from its beginning, unless the effect is already playing and emitting; particles alive
    // are kept. Works on inactive effects too: they simulate once active.
    void Play(bool withChildren = true);
    // Ends emission; IsPlaying reads false at once. With StopEmitting the particles alive live on. A stop
    // before the effect's first frame also cancels its play before the first frame.
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes the particles alive; emission goes on as it was.
    void Clear(bool withChildren = true);
    // Emits `count` particles now (up to maxParticles, and never past kMostParticles), playing or not.
    void Emit(int32_t count);
    // Advances the effect by `deltaTime` seconds; the frame call does this with the scaled frame delta. A
    // step that is not a positive finite number changes nothing; a NaN or infinite rateOverTime emits
    // nothing.
    void Simulate(float deltaTime);

    // Started and not stopped. A cycle that ends without looping keeps playing until its last particle dies.
    bool IsPlaying() const { return isPlaying; }
    bool IsEmitting() const { return isEmitting; }
    // Playing, or particles still alive; with children, the same of any child effect.
    bool IsEffectAlive(bool withChildren = true) const;
    int32_t ParticleCount() const { return static_cast<int32_t>(particles.size()); }
    // Seconds into the current cycle.
    float PlaybackTime() const { return playbackTime; }
    const std::vector<Particle>& Particles() const { return particles; }

    void OnStart() override;
    void OnActivated() override;
    void OnFrame() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    // This effect first, then its child effects, inactive ones included, depth first in child order; a
    // visit returns false to stop the walk.
    template <class Visit>
    void ForEachInFamily(bool withChildren, Visit visit) const;
    // Burst particles due at times in [from, to) of the cycle, at most INT32_MAX.
    double BurstsBetween(float from, float to) const;
    // maxParticles within [0, kMostParticles].
    int32_t Capacity() const;
    void EmitOne(const glm::vec3& origin, const glm::quat& rotation);

    std::vector<Particle> particles;
    float playbackTime = 0.0f;
    size_t emittedCount = 0;  // particles emitted so far, for the turn in startColorCycle
    float rateCarry = 0.0f;  // the fraction of a particle the rate has owed since the last emission
    bool isPlaying = false;
    bool isEmitting = false;
    bool hasStarted = false;
    bool isStartPlayCancelled = false;
};

}  // namespace engine
