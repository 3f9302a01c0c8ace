#pragma once
// Playing and stopping a particle effect that the scene may have left unset or that may be destroyed.

#include "engine/core/object.h"
#include "engine/render/particle_system.h"

namespace CoreExtensions {

class ParticleSystemExtensions {
public:
    // Plays the effect (and its child effects unless told otherwise); nothing for an unset or destroyed one.
    static void SafePlay(engine::ParticleSystem* ps, bool withChildren = true);
    static void SafePlay(const engine::Handle<engine::ParticleSystem>& ps, bool withChildren = true) {
        SafePlay(ps.Get(), withChildren);
    }
    // Stops it with the given behaviour (by default stop emitting and clear the particles alive); nothing
    // for an unset or destroyed one.
    static void SafeStop(engine::ParticleSystem* ps, bool withChildren = true,
                         engine::ParticleSystemStopBehavior stopBehavior =
                             engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    static void SafeStop(const engine::Handle<engine::ParticleSystem>& ps, bool withChildren = true,
                         engine::ParticleSystemStopBehavior stopBehavior =
                             engine::ParticleSystemStopBehavior::StopEmittingAndClear) {
        SafeStop(ps.Get(), withChildren, stopBehavior);
    }
};

}  // namespace CoreExtensions
