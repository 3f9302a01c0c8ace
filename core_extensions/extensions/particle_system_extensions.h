#pragma once
// Playing and stopping a particle effect that the scene may have left unset or that may be destroyed.

#include "engine/core/object.h"
#include "engine/render/particle_system.h"

namespace CoreExtensions {

// The effect is taken by handle: one held across frames reads false once the effect is destroyed, where a
// held raw pointer would dangle. A raw pointer still converts at the call while its memory is there.
class ParticleSystemExtensions {
public:
    // Plays the effect (and its child effects unless told otherwise); nothing for an unset or destroyed one.
    static void SafePlay(const engine::Handle<engine::ParticleSystem>& ps, bool withChildren = true);
    // Stops it with the given behaviour (by default stop emitting and clear the particles alive); nothing
    // for an unset or destroyed one.
    static void SafeStop(const engine::Handle<engine::ParticleSystem>& ps, bool withChildren = true,
                         engine::ParticleSystemStopBehavior stopBehavior =
                             engine::ParticleSystemStopBehavior::StopEmittingAndClear);
};

}  // namespace CoreExtensions
