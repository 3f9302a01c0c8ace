#pragma once
// A particle effect a component plays in place, or clones and plays for a while: a burst of confetti at a
// finish line, dust under a landing racer. Held as a record field and listed in the holder's Reflect.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.h"
#include "engine/render/particle_system.h"

namespace engine {
class FieldVisitor;
class Transform;
}  // namespace engine

namespace CoreExtensions {

struct ParticleData {
    // The effect played, or the template cloned.
    engine::Handle<engine::ParticleSystem> effect;
    // How long a clone lives before its object is destroyed (s, game time; 0 or more).
    float lifeTime = 0.0f;

    // Each operation first checks that `effect` is set and alive; otherwise it logs "Particle effect has
    // not been assigned" and does nothing else.

    // Plays the effect itself (and its child effects).
    void Play() const;
    // Clones the effect's object under `parent` (at the scene root without one), plays the clone and has it
    // destroyed `lifeTime` seconds later. Each call makes a new clone; none is tracked or reused.
    void CreateAndPlay(engine::Transform* parent = nullptr) const;
    // The same, with the clone placed at the world `position` and `rotation`.
    void CreateAndPlay(const glm::vec3& position, const glm::quat& rotation,
                       engine::Transform* parent = nullptr) const;

    void Reflect(engine::FieldVisitor& visitor);
};

}  // namespace CoreExtensions
