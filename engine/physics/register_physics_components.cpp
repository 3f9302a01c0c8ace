/*
 * Hands the registry one body type and three collider shapes; another component type would need
 * its line here.
 */
#include "engine/physics/register_physics_components.h"

#include "engine/core/component_registry.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<RigidBody>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
}

}  // namespace engine
