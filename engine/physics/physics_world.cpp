/*
 * Connects the public world to Impl and keeps the links between scene components and their
 * records. Adding a collider or body only edits its object's shared PhysicsRecord and marks it
 * dirty; Bullet's side is built later, by the next sync, step or LiveBody call. Removal tears that
 * side down at once and leaves the rest of the record to be rebuilt. The world and record pointers
 * on a component are set and cleared together, and the guards below rely on them.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/bullet_glm.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/rigid_body.h"

namespace engine {
namespace {

// Bullet uses what its allocator returns unchecked: out of memory, it would write through a null pointer
// deep inside a step. Thrown instead, the failure reaches the game's code as any allocation's does.
void* AllocateForBullet(size_t size) {
    if (void* memory = std::malloc(size))
        return memory;
    throw std::bad_alloc();
}

void FreeForBullet(void* memory) {
    std::free(memory);
}

// Set before main, so no Bullet object is made with the unchecked default (a benchmark that counts
// Bullet's allocations sets its own, as checked, afterwards).
[[maybe_unused]] const bool kIsBulletAllocationChecked = [] {
    // Both functions are set in one call because memory from one allocator must go back through
    // its own free.
    btAlignedAllocSetCustom(AllocateForBullet, FreeForBullet);
    return true;
}();

}  // namespace

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>(*this)) {
    if (Runtime::HasCurrent())
        Adopt(Runtime::Current());
}

PhysicsWorld::PhysicsWorld(Runtime& runtime) : impl(std::make_unique<Impl>(*this)) {
    Adopt(runtime);
}

void PhysicsWorld::Adopt(Runtime& runtime) {
    Scene& scene = runtime.GetScene();
    for (RigidBody* body : scene.FindAll<RigidBody>()) {
        if (body->IsActiveAndEnabled() && body->world == nullptr)
            Add(*body);
    }
    // RecordFor is keyed by the object, so a body and two colliders on one object share a single
    // record, queued once.
    for (Collider* collider : scene.FindAll<Collider>()) {
        if (collider->IsActiveAndEnabled() && collider->world == nullptr)
            Add(*collider);
    }
}

// Defaulted here, where Impl is complete; its destructor runs Clear, which resets the components'
// pointers to this world.
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::Gravity() const {
    return impl->gravity;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    impl->gravity = gravity;
    impl->world.setGravity(detail::ToBullet(gravity));
    // Bullet's own setGravity passes the value only to bodies that are awake, so the held bodies
    // are gone through here as well.
    for (PhysicsRecord* record : impl->bodies)
        impl->ApplyGravity(*record);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           LayerMask layerMask, RaycastHit& hit) {
    return impl->Query(origin, 0.0f, direction, maxDistance, layerMask, hit);
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, LayerMask layerMask, RaycastHit& hit) {
    return impl->Query(origin, radius, direction, maxDistance, layerMask, hit);
}

void PhysicsWorld::SyncTransforms() {
    impl->SyncAll(Impl::SyncScope::Everything);
    // Must follow SyncAll: the triggers of a body are placed from the body's Bullet transform,
    // which the sync may just have changed.
    impl->FollowBodies();
}

void PhysicsWorld::Step(float deltaTime) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(deltaTime > 0.0f))
        return;
    impl->Step(deltaTime);
}

void PhysicsWorld::OnPhysicsStep(float fixedDeltaTime) {
    Step(fixedDeltaTime);
}

void PhysicsWorld::OnSceneCleared() {
    impl->Clear();
}

int32_t PhysicsWorld::CollisionObjectCount() const {
    return impl->world.getNumCollisionObjects();
}

int32_t PhysicsWorld::TriggerContactCount() const {
    return static_cast<int32_t>(impl->contacts.size());
}

btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() {
    return impl->world;
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.world == this)
        return;
    PhysicsRecord& record = impl->RecordFor(collider.GetGameObject());
    record.colliders.push_back(&collider);
    collider.world = this;
    collider.record = &record;
    impl->MarkDirty(record);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.world != this || collider.record == nullptr)
        return;
    PhysicsRecord& record = *collider.record;
    // Bullet must let go of it now: its memory may go at the end of the frame.
    impl->TearDown(record);
    std::erase(record.colliders, &collider);
    collider.world = nullptr;
    collider.record = nullptr;
    // A pair still waiting in DeliverTriggerContacts is dropped too, since IsContact no longer
    // finds its key.
    impl->EndContactsOf(collider);
    // The teardown covered the whole record, so its other colliders need building again; with
    // neither colliders nor body left, ProcessDirty destroys the record.
    impl->MarkDirty(record);
}

void PhysicsWorld::Add(RigidBody& body) {
    if (body.world == this)
        return;
    PhysicsRecord& record = impl->RecordFor(body.GetGameObject());
    if (record.body != nullptr && record.body != &body) {
        Log::Error("'" + body.GetGameObject().Name() + "' has a second RigidBody; it is ignored");
        return;
    }
    record.body = &body;
    body.world = this;
    body.record = &record;
    impl->MarkDirty(record);
}

void PhysicsWorld::Remove(RigidBody& body) {
    if (body.world != this || body.record == nullptr)
        return;
    PhysicsRecord& record = *body.record;
    impl->TearDown(record);
    record.body = nullptr;
    body.world = nullptr;
    body.record = nullptr;
    impl->MarkDirty(record);
}

void PhysicsWorld::SyncBody(RigidBody& body) {
    if (body.world != this || body.record == nullptr)
        return;
    impl->EnsureBuilt(*body.record);
    impl->Sync(*body.record, Impl::SyncScope::Everything);
    // Checked after Sync, which may itself rebuild the record.
    if (body.record->bodyProxy != nullptr)
        impl->FollowBody(*body.record);
}

btRigidBody* PhysicsWorld::LiveBody(RigidBody& body) {
    if (body.world != this || body.record == nullptr)
        return nullptr;
    // This clears isDirty, so ProcessDirty later skips the entry still in its list.
    impl->EnsureBuilt(*body.record);
    if (body.record->bodyProxy == nullptr)
        return nullptr;
    return static_cast<btRigidBody*>(body.record->bodyProxy->bullet.get());
}

}  // namespace engine
