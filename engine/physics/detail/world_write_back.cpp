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
    const size_t count = bodies.size();
    for (size_t i = 0; i < count; ++i) {
        // Two rounds of asking ahead: the record, then the Bullet body and the transform it points to.
        constexpr size_t kAhead = detail::kPrefetchAhead / 2;
        if (i + 2 * kAhead < count)
            detail::PrefetchLines(bodies[i + 2 * kAhead], sizeof(PhysicsRecord));
        if (i + kAhead < count) {
            const PhysicsRecord& ahead = *bodies[i + kAhead];
            detail::PrefetchTwoLines(ahead.bullet);
            detail::PrefetchTwoLines(ahead.transform);
        }
        PhysicsRecord* record = bodies[i];
        btRigidBody& raw = *record->bullet;
        if (!raw.isActive())
            continue;
        const btTransform& placed = raw.getWorldTransform();
        const glm::vec3 position = ToGlm(placed.getOrigin() - placed.getBasis() * record->bodyOffset);
        // Most bodies keep their rotation from step to step (racers turn only when told): then neither the
        // rotation nor the box's size need working out again.
        const bool isTurned = !record->hasWrittenBasis || !IsSame(placed.getBasis(), record->writtenBasis);
        if (isTurned) {
            record->writtenBasis = placed.getBasis();
            record->hasWrittenBasis = true;
            raw.getCollisionShape()->getAabb(btTransform(placed.getBasis()), record->boxLow, record->boxHigh);
        }
        // What the transform holds now, so the next sync sees no move of its own.
        record->pose = isTurned
                           ? detail::WriteWorldPose(*record->transform, position, ToGlm(placed.getRotation()))
                           : detail::WriteWorldPosition(*record->transform, position, record->pose);
        record->syncedVersion = record->transform->WorldVersion();
        if (!raw.isKinematicObject() && !IsStillInItsBox(raw, record->boxLow, record->boxHigh))
            world.updateSingleAabb(&raw);
    }
}

}  // namespace engine
