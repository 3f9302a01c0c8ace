// After Bullet's step: the bodies' poses back to their transforms.

#include "engine/core/transform.h"
#include "engine/physics/detail/bullet_glm.h"
#include "engine/physics/detail/prefetch.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/detail/world_pose.h"

namespace engine {

using detail::ToGlm;

namespace {

bool IsSame(const btMatrix3x3& a, const btMatrix3x3& b) {
    for (int row = 0; row < 3; ++row) {
        if (!(a[row] == b[row]))
            return false;
    }
    return true;
}

// Whether the box Bullet gave the body during the step still holds it where the step left it. Bullet boxes
// a body from where the step begins to where its velocity would carry it, with a margin; a body the solver
// knocked further than that has left its box, and queries, which walk the broadphase tree by its boxes,
// would miss the part outside. The tree's own box for the body is larger still, so inside this one is
// inside that. `low` and `high` are the corners of the body's shape's box from its origin.
bool IsStillInItsBox(const btRigidBody& body, const btVector3& low, const btVector3& high) {
    const btVector3& origin = body.getWorldTransform().getOrigin();
    const btBroadphaseProxy& box = *body.getBroadphaseHandle();
    for (int i = 0; i < 3; ++i) {
        if (origin[i] + low[i] < box.m_aabbMin[i] || origin[i] + high[i] > box.m_aabbMax[i])
            return false;
    }
    return true;
}

}  // namespace

void PhysicsWorld::Impl::WriteBack() {
    // A stamp for every pose this write-back may write, taken at once; each write takes the next, so a body
    // written after its parent body still reads as moved.
    const size_t count = bodies.size();
    uint64_t stamp = Transform::NewStamps(2 * count + 1);
    bool hasWrittenParents = false;  // only a body with children can carry another
    detail::ParentPoseMemo parentPose;
    for (size_t i = 0; i < count; ++i) {
        // Three rounds of asking ahead: the record; the Bullet body, the transform and the component it
        // points to (the last two to be written); the Bullet body's broadphase handle.
        constexpr size_t kAhead = detail::kPrefetchAhead / 2;
        if (i + 3 * kAhead < count)
            detail::PrefetchLines(bodies[i + 3 * kAhead], sizeof(PhysicsRecord));
        if (i + 2 * kAhead < count) {
            const PhysicsRecord& ahead = *bodies[i + 2 * kAhead];
            detail::PrefetchTwoLines(ahead.bullet);
            detail::PrefetchForWrite(ahead.transform);
            detail::PrefetchForWrite(&ahead.body->livePosition);
        }
        if (i + kAhead < count)
            detail::Prefetch(bodies[i + kAhead]->bullet->getBroadphaseHandle());
        PhysicsRecord* record = bodies[i];
        btRigidBody& raw = *record->bullet;
        record->didWriteBack = false;
        // Bullet moves only dynamic bodies; a kinematic one has moved only if it was asked to, and otherwise
        // follows its transform (a platform's parent may carry it).
        if (!raw.isActive() || (record->isBuiltKinematic && !record->didMoveKinematic))
            continue;
        record->didMoveKinematic = false;
        const btTransform& placed = raw.getWorldTransform();
        const glm::vec3 position = ToGlm(placed.getOrigin() - placed.getBasis() * record->bodyOffset);
        // Most bodies keep their rotation from step to step (racers turn only when told): then neither the
        // rotation nor the box's size need working out again.
        RigidBody& body = *record->body;
        body.livePosition = position;
        const bool isTurned = !record->hasWrittenBasis || !IsSame(placed.getBasis(), record->writtenBasis);
        if (isTurned) {
            record->writtenBasis = placed.getBasis();
            record->hasWrittenBasis = true;
            raw.getCollisionShape()->getAabb(btTransform(placed.getBasis()), record->boxLow, record->boxHigh);
            body.liveRotation = ToGlm(placed.getRotation());
        }
        // What the transform holds now, so the next sync sees no move of its own.
        Transform& transform = *record->transform;
        record->pose = isTurned
                           ? detail::WriteWorldPose(transform, position, body.liveRotation, stamp, parentPose)
                           : detail::WriteWorldPosition(transform, position, record->pose, stamp, parentPose);
        stamp += 2;
        record->syncedVersion = record->transform->WorldVersion();
        record->didWriteBack = true;
        hasWrittenParents = hasWrittenParents || record->transform->ChildCount() > 0;
        if (!raw.isKinematicObject() && !IsStillInItsBox(raw, record->boxLow, record->boxHigh))
            world.updateSingleAabb(&raw);
    }
    // A body written before its parent's body was carried on by the parent's write; it goes back to where
    // Bullet has it, which puts its own children right in turn (a deeper chain takes another round).
    for (bool isCarried = hasWrittenParents; isCarried;) {
        isCarried = false;
        for (PhysicsRecord* record : bodies) {
            if (!record->didWriteBack || record->transform->WorldVersion() == record->syncedVersion)
                continue;
            const RigidBody& body = *record->body;
            record->pose = detail::WriteWorldPose(*record->transform, body.livePosition, body.liveRotation,
                                                  Transform::NewStamps(2), parentPose);
            record->syncedVersion = record->transform->WorldVersion();
            isCarried = true;
        }
    }
}

}  // namespace engine
