// The world's records of scene objects, and the order of one step.

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/detail/bullet_glm.h"
#include "engine/physics/detail/world_impl.h"

namespace engine {

PhysicsWorld::Impl::Impl(PhysicsWorld& world) : owner(world) {
    this->world.setGravity(detail::ToBullet(gravity));
    // Static things are re-bounded when they move, not every step.
    this->world.setForceUpdateAllAabbs(false);
    // A moving object's tree box reaches half its size ahead the way it goes, so a racer re-boxes (and
    // asks the trees for new pairs) every few steps rather than every step.
    broadphase.setVelocityPrediction(1.0f);
    // A race's worth of contacts and movers, so the step does not grow the lists as racers bunch up.
    blocking.reserve(1024);
    movers.reserve(256);
}

PhysicsWorld::Impl::~Impl() {
    Clear();
}

void PhysicsWorld::Impl::Clear() {
    for (auto& record : records) {
        TearDown(*record);
        for (Collider* collider : record->colliders) {
            collider->world = nullptr;
            collider->record = nullptr;
        }
        if (record->body != nullptr) {
            record->body->world = nullptr;
            record->body->record = nullptr;
            record->body->live = nullptr;
        }
    }
    records.clear();
    byObject.clear();
    dirty.clear();
    bodies.clear();
    movers.clear();
    bodyTriggerCount = 0;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(nullptr);
    contacts.clear();
    found.clear();
}

PhysicsRecord& PhysicsWorld::Impl::RecordFor(GameObject& object) {
    auto existing = byObject.find(object.InstanceId());
    if (existing != byObject.end())
        return *existing->second;
    auto record = std::make_unique<PhysicsRecord>();
    record->object = &object;
    record->transform = &object.GetTransform();
    record->objectId = object.InstanceId();
    PhysicsRecord& raw = *record;
    records.push_back(std::move(record));
    byObject.emplace(raw.objectId, &raw);
    return raw;
}

void PhysicsWorld::Impl::MarkDirty(PhysicsRecord& record) {
    if (record.isDirty)
        return;
    record.isDirty = true;
    dirty.push_back(&record);
    // Until it is built again, the body's operations go through the world, which builds it first.
    if (record.body != nullptr)
        record.body->live = nullptr;
}

void PhysicsWorld::Impl::ProcessDirty() {
    if (dirty.empty())
        return;
    // Records marked while these are built wait for the next pass.
    due.swap(dirty);
    for (PhysicsRecord* record : due) {
        if (!record->isDirty)
            continue;
        record->isDirty = false;
        if (record->colliders.empty() && record->body == nullptr) {
            DestroyRecord(*record);
        } else {
            Build(*record);
        }
    }
    due.clear();
}

void PhysicsWorld::Impl::EnsureBuilt(PhysicsRecord& record) {
    if (!record.isDirty)
        return;
    record.isDirty = false;
    Build(record);
}

void PhysicsWorld::Impl::DestroyRecord(PhysicsRecord& record) {
    TearDown(record);
    byObject.erase(record.objectId);
    auto it = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.get() == &record; });
    if (it != records.end())
        records.erase(it);
}

void PhysicsWorld::Impl::Step(float deltaTime) {
    SyncAll(SyncScope::Everything);
    if (deltaTime != dampingStep) {
        dampingStep = deltaTime;
        for (PhysicsRecord* record : bodies)
            ApplyDrag(*record);
    }
    ApplyMoves();
    FollowBodies();
    world.stepSimulation(deltaTime, 0, deltaTime);
    WriteBack();
    DeliverTriggerContacts();
}

}  // namespace engine
