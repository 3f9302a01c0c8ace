/*
 * Both calls resolve the handle once through Get and forward to the effect only when that gives a
 * non-null pointer, so an unset or destroyed effect is skipped silently.
 */
#include "core_extensions/extensions/particle_system_extensions.h"

namespace CoreExtensions {

void ParticleSystemExtensions::SafePlay(const engine::Handle<engine::ParticleSystem>& ps, bool withChildren) {
    if (engine::ParticleSystem* live = ps.Get())
        live->Play(withChildren);
}

void ParticleSystemExtensions::SafeStop(const engine::Handle<engine::ParticleSystem>& ps, bool withChildren,
                                        engine::ParticleSystemStopBehavior stopBehavior) {
    if (engine::ParticleSystem* live = ps.Get())
        live->Stop(withChildren, stopBehavior);
}

}  // namespace CoreExtensions
