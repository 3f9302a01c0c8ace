#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;  // (world units/s^2)
// A cycle shorter than this would make the wrap-around loop spin; it counts as this long.
constexpr float kShortestCycle = 0.001f;

}  // namespace

void ParticleBurst::Reflect(FieldVisitor& visitor) {
    visitor.Field("time", time);
    visitor.Field("count", count);
    visitor.Field("cycles", cycles);
    visitor.Field("interval", interval);
}

template <class Visit>
void ParticleSystem::ForEachInFamily(bool withChildren, Visit visit) const {
    auto* self = const_cast<ParticleSystem*>(this);
    // Alone, this effect is visited as it is; in its family, only while it is alive, as its children.
    if ((!withChildren || self->Object::IsAlive()) && !visit(*self))
        return;
    if (!withChildren)
        return;
    // Depth first through the tree without a stack (an effect is played in the race, where nothing should
    // allocate): down to the first child, else on to the next sibling of the nearest ancestor that has one.
    const Transform& root = GetTransform();
    const Transform* at = &root;
    while (at != nullptr) {
        for (const auto& component : at->GetGameObject().Components()) {
            auto* effect = dynamic_cast<ParticleSystem*>(component.get());
            if (effect != nullptr && effect != self && effect->Object::IsAlive() && !visit(*effect))
                return;
        }
        if (at->ChildCount() > 0) {
            at = at->Child(0);
            continue;
        }
        while (at != &root) {
            const Transform* parent = at->Parent();
            const size_t next = at->SiblingIndex() + 1;
            if (next < parent->ChildCount()) {
                at = parent->Child(next);
                break;
            }
            at = parent;
        }
        if (at == &root)
            at = nullptr;
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForEachInFamily(withChildren, [](ParticleSystem& effect) {
        if (effect.isPlaying && effect.isEmitting)
            return true;
        effect.isPlaying = true;
        effect.isEmitting = true;
        effect.playbackTime = 0.0f;
        effect.rateCarry = 0.0f;
        return true;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    ForEachInFamily(withChildren, [stopBehavior](ParticleSystem& effect) {
        effect.isPlaying = false;
        effect.isEmitting = false;
        effect.isStartPlayCancelled = true;
        if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear)
            effect.particles.clear();
        return true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachInFamily(withChildren, [](ParticleSystem& effect) {
        effect.particles.clear();
        return true;
    });
}

bool ParticleSystem::IsEffectAlive(bool withChildren) const {
    bool isAlive = false;
    ForEachInFamily(withChildren, [&isAlive](const ParticleSystem& effect) {
        isAlive = effect.isPlaying || !effect.particles.empty();
        return !isAlive;
    });
    return isAlive;
}

void ParticleSystem::EmitOne(const glm::vec3& origin, const glm::quat& rotation) {
    // Always the same draws per particle, in this order, so a seed replays the effect.
    const float around = glm::radians(Random::Range(0.0f, 360.0f));
    const float tilt = glm::radians(Random::Range(0.0f, std::max(shapeAngle, 0.0f)));
    glm::vec3 start = origin;
    if (shapeRadius > 0.0f) {
        const float distance = shapeRadius * std::sqrt(Random::Value());
        start += rotation * glm::vec3(std::cos(around) * distance, std::sin(around) * distance, 0.0f);
    }
    const glm::vec3 direction{std::sin(tilt) * std::cos(around), std::sin(tilt) * std::sin(around),
                              std::cos(tilt)};
    Particle particle;
    particle.position = start;
    particle.velocity = rotation * direction * startSpeed;
    particle.startColor =
        startColorCycle.empty() ? startColor : startColorCycle[emittedCount % startColorCycle.size()];
    ++emittedCount;
    particle.color = hasColorOverLifetime ? particle.startColor * colorOverLifetimeStart : particle.startColor;
    particle.size = startSize;
    particle.lifetime = startLifetime;
    particles.push_back(particle);
}

int32_t ParticleSystem::Capacity() const {
    return std::clamp(maxParticles, 0, kMostParticles);
}

void ParticleSystem::Emit(int32_t count) {
    const int32_t room = Capacity() - std::min(ParticleCount(), Capacity());
    const int32_t emitted = std::min(count, room);
    if (emitted <= 0)
        return;
    if (particles.capacity() < particles.size() + static_cast<size_t>(emitted)) {
        particles.reserve(
            std::max(particles.size() + static_cast<size_t>(emitted), particles.capacity() * 2));
    }
    const Transform& transform = GetTransform();
    const glm::vec3 origin = transform.Position();
    const glm::quat rotation = transform.Rotation();
    for (int32_t i = 0; i < emitted; ++i)
        EmitOne(origin, rotation);
}

// Counted in double: a level may ask for 2147483647 particles a burst, repeated thousands of times a
// frame, and nothing here may overflow. The total is capped at INT32_MAX, far above any capacity.
double ParticleSystem::BurstsBetween(float from, float to) const {
    double total = 0.0;
    for (const ParticleBurst& burst : bursts) {
        if (burst.count <= 0)
            continue;
        if (!(burst.interval > 0.0f) || burst.cycles == 1) {
            if (burst.time >= from && burst.time < to)
                total += static_cast<double>(burst.count) * std::max(burst.cycles, 1);
            continue;
        }
        // Repeat k fires at time + k * interval; count the k inside [from, to). The same `to` ends one window
        // and starts the next, so no repeat is counted twice or lost between frames.
        const double first = std::ceil((static_cast<double>(from) - burst.time) / burst.interval);
        const double last = std::ceil((static_cast<double>(to) - burst.time) / burst.interval) - 1.0;
        double low = std::max(first, 0.0);
        double high = burst.cycles > 0 ? std::min(last, static_cast<double>(burst.cycles) - 1.0) : last;
        if (high >= low)
            total += (high - low + 1.0) * burst.count;
    }
    return std::min(total, static_cast<double>(INT32_MAX));
}

void ParticleSystem::Simulate(float deltaTime) {
    // NaN and infinite steps (a broken time scale) would spin the cycle loop below forever.
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime) || (!isPlaying && particles.empty()))
        return;

    const glm::vec3 fall{0.0f, -kGravity * gravityModifier * deltaTime, 0.0f};
    for (Particle& particle : particles) {
        particle.age += deltaTime;
        particle.velocity += fall;
        particle.position += particle.velocity * deltaTime;
        if (hasColorOverLifetime) {
            const float t =
                particle.lifetime > 0.0f ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
            particle.color = particle.startColor * glm::mix(colorOverLifetimeStart, colorOverLifetimeEnd, t);
        }
    }
    // A NaN lifetime never compares; such particles are gone at once rather than never.
    std::erase_if(particles, [](const Particle& particle) { return !(particle.age < particle.lifetime); });

    if (isEmitting) {
        // Written so that a NaN duration also takes the shortest cycle; an infinite one is a cycle that never
        // ends.
        const float cycle = duration >= kShortestCycle ? duration : kShortestCycle;
        float from = playbackTime;
        float remaining = deltaTime;
        float emittingTime = 0.0f;
        double due = 0.0;
        while (true) {
            // Capped so that an endless cycle's playback time stops at the largest float instead of
            // overflowing into infinity, where `to - cycle` would turn NaN and the loop never end.
            const float to = std::min(from + remaining, std::numeric_limits<float>::max());
            if (to < cycle) {
                due += BurstsBetween(from, to);
                emittingTime += remaining;
                playbackTime = to;
                break;
            }
            due += BurstsBetween(from, cycle);
            emittingTime += cycle - from;
            remaining = to - cycle;
            if (!isLooping) {
                playbackTime = cycle;
                isEmitting = false;
                break;
            }
            from = 0.0f;
            // A step longer than a whole cycle (a hitch, a huge time scale): its whole cycles are counted at
            // once, not looped over one by one (or forever, once `remaining - cycle` rounds back to itself).
            if (remaining >= cycle) {
                const double wholeCycles = std::floor(static_cast<double>(remaining) / cycle);
                due += BurstsBetween(0.0f, cycle) * wholeCycles;
                emittingTime += static_cast<float>(wholeCycles * cycle);
                remaining = static_cast<float>(std::fmod(static_cast<double>(remaining), cycle));
            }
        }
        // Negative, NaN and infinite rates emit nothing. The carry is kept in double so that a rate near the
        // float limit cannot overflow it into infinity (and then NaN).
        const double rate = std::isfinite(rateOverTime) && rateOverTime > 0.0f ? rateOverTime : 0.0;
        const double owed = rateCarry + rate * emittingTime;
        const double whole = std::floor(owed);
        rateCarry = static_cast<float>(owed - whole);
        due += whole;
        Emit(static_cast<int32_t>(std::min(due, static_cast<double>(INT32_MAX))));
    }
    if (!isEmitting && particles.empty())
        isPlaying = false;
}

// The first play waits for the first frame, so code that adds an effect can still turn it off.
void ParticleSystem::OnStart() {
    // From here on OnActivated may play the effect; before this, it leaves the first play to this
    // call, where an earlier Stop can still cancel it.
    hasStarted = true;
    if (isPlayingOnActivate && !isStartPlayCancelled)
        Play(false);
}

void ParticleSystem::OnActivated() {
    if (hasStarted && isPlayingOnActivate)
        Play(false);
}

void ParticleSystem::OnFrame() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Reflect(FieldVisitor& visitor) {
    visitor.Field("duration", duration);
    visitor.Field("isLooping", isLooping);
    visitor.Field("isPlayingOnActivate", isPlayingOnActivate);
    visitor.Field("startLifetime", startLifetime);
    visitor.Field("startSpeed", startSpeed);
    visitor.Field("startSize", startSize);
    visitor.Field("startColor", startColor);
    visitor.Field("startColorCycle", startColorCycle);
    visitor.Field("gravityModifier", gravityModifier);
    visitor.Field("rateOverTime", rateOverTime);
    visitor.Field("bursts", bursts);
    visitor.Field("maxParticles", maxParticles);
    visitor.Field("shapeAngle", shapeAngle);
    visitor.Field("shapeRadius", shapeRadius);
    visitor.Field("hasColorOverLifetime", hasColorOverLifetime);
    visitor.Field("colorOverLifetimeStart", colorOverLifetimeStart);
    visitor.Field("colorOverLifetimeEnd", colorOverLifetimeEnd);
}

}  // namespace engine
