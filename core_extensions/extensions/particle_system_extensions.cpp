/*
 * Forwards play and stop requests to a particle system after one presence test, so a caller can
 * pass its pointer on without checking it first.
 */
#include "core_extensions/extensions/particle_system_extensions.h"

namespace CoreExtensions {

void ParticleSystemExtensions::SafePlay(engine::ParticleSystem* ps, bool withChildren) {
    if (!engine::IsPresent(ps))
        return;
    ps->Play(withChildren);
}

void ParticleSystemExtensions::SafeStop(engine::ParticleSystem* ps, bool withChildren,
                                        engine::ParticleSystemStopBehavior stopBehavior) {
    if (!engine::IsPresent(ps))
        return;
    ps->Stop(withChildren, stopBehavior);
}

}  // namespace CoreExtensions
