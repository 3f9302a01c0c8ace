#pragma once
// The physics world: owns the Bullet dynamics world, steps it once per fixed step, writes the bodies'
// poses back to their transforms, delivers trigger contacts and answers ray and sphere casts. Added once
// per runtime (`runtime.AddSystem<PhysicsWorld>()`); components find it through GetSystem.
//
// One step, inside the runtime's physics phase (after the components' OnPhysicsStep calls):
//   1. colliders and bodies whose transform moved (their own, a parent's, a re-parent: see
//      Transform::WorldVersion) are placed again, and those whose fields or scale changed are rebuilt;
//      nothing else is touched; 2. move requests are applied; 3. Bullet steps once by the fixed step,
//      without sub-steps, drag included; 4. the bodies it moved write their poses back (a kinematic body
//      moves only to its requests, and otherwise follows its transform); 5. new trigger contacts are
//      delivered, in a fixed order, to both objects (GameObject::SendTriggerContact with the other side's
//      collider).
// A body at rest for 2 s sleeps until something touches, moves or pushes it; moving a static collider wakes
// the bodies around it.
// A trigger contact needs a body on at least one side (a trigger of a body, or a body's collider
// touching a static trigger); two static colliders never report one. Each pair of colliders is one
// contact: reported when it begins, again only after it has ended.
//
// Queries see the world as the last step left it, with every transform moved since (by code, in a
// component's per-step call or between steps) where it is now; colliders and bodies added or switched off
// since; and layers as they are now. Field changes (a collider's size, a body's mass) wait for the next
// step, or SyncTransforms. They test boxes, spheres and capsules exactly (no Bullet convex casts; within
// 0.1 mm at 100 m), nearest first through Bullet's broadphase tree. They never hit triggers (finish
// lines, vision volumes and pick-up zones do not block rays), nor a collider that contains the ray's origin
// or that the cast sphere overlaps where it starts (so a probe cast from inside its own racer does not see
// the racer). A zero direction, a length of 0 or less, a negative radius or an empty mask finds nothing. Same
// inputs, same results: the world is deterministic.

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/system.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class Collider;
class RigidBody;
class Runtime;
struct PhysicsWorldAccess;

class PhysicsWorld : public System {
public:
    static constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

    // Takes in the colliders and bodies already active in the current runtime's scene, if any.
    PhysicsWorld();
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // (m/s²) for every body with useGravity.
    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    // Nearest collider on the layers of `layerMask` along the ray from `origin` in `direction` (need not
    // be unit length) up to `maxDistance` (m). False, with `hit` untouched, when there is none.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask layerMask,
                 RaycastHit& hit);
    // The same for a sphere of `radius` (m) swept from `origin`: the first collider it touches.
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    LayerMask layerMask, RaycastHit& hit);

    // Whether `body` touched a static collider's solid in the last step where it holds the body back from
    // going along `direction` (a contact facing the direction within 60°). False for a body the world
    // does not hold, or a zero direction.
    bool IsHeldByStatic(RigidBody& body, const glm::vec3& direction);

    // Brings colliders and bodies to their transforms and fields now. Queries already see moved
    // transforms; this also applies field changes before the next step. The step does this by itself.
    void SyncTransforms();
    // One fixed step (s): what OnPhysicsStep runs.
    void Step(float deltaTime);

    void OnPhysicsStep(float fixedDeltaTime) override;
    void OnSceneCleared() override;

    // Bullet objects in the world (bodies, static colliders, triggers), and trigger contacts going on.
    int32_t CollisionObjectCount() const;
    int32_t TriggerContactCount() const;
    // For tests and tools that want to look at Bullet directly.
    btDiscreteDynamicsWorld& BulletWorld();

private:
    friend class Collider;
    friend class RigidBody;
    friend struct PhysicsWorldAccess;
    struct Impl;

    // Takes in what is already active in the runtime's scene.
    void Adopt(Runtime& runtime);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    // The Bullet body of a body the world holds, built first if it is due; null when it holds none.
    btRigidBody* LiveBody(RigidBody& body);
    // Brings one body to its transform now.
    void SyncBody(RigidBody& body);

    std::unique_ptr<Impl> impl;
};

}  // namespace engine
