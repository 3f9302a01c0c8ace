#pragma once
// The physics layer's face: every public type, and the one call that makes its components known to scene
// files.

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

class ComponentRegistry;

// RigidBody, BoxCollider, SphereCollider, CapsuleCollider.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
