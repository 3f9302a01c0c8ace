/*
 * Adds Animator to the caller's registry, which must outlive nothing beyond this call.
 */
#include "engine/animation/register_animation_components.h"

#include "engine/animation/animator.h"
#include "engine/core/component_registry.h"

namespace engine {

void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Register<Animator>();
}

}  // namespace engine
