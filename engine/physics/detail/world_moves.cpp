// Move requests: each body with a MovePosition or MoveRotation for this step is carried there before the
// step; a dynamic body's move stops where it would go into a static or kinematic collider it touches.

#include <algorithm>

#include "engine/physics/detail/bullet_glm.h"
#include "engine/physics/detail/world_impl.h"

namespace engine {

using detail::ProxyKind;
using detail::ToBullet;

namespace {

// Moves of fewer metres than this count as none.
constexpr float kStill = 1e-7f;

bool IsBlocker(ProxyKind kind) {
    return kind == ProxyKind::StaticSolid || kind == ProxyKind::KinematicSolid;
}

}  // namespace

void PhysicsWorld::Impl::ApplyMoves() {
    moving.clear();
    blocking.clear();
    bool hasDynamicMove = false;
    for (PhysicsRecord* record : bodies) {
        RigidBody& body = *record->body;
        if (!body.hasPendingPosition && !body.hasPendingRotation)
            continue;
        btRigidBody& raw = BulletBody(*record);
        const btTransform& current = raw.getWorldTransform();
        const btVector3 offset = ToBullet(record->bodyProxy->offset);
        if (body.hasPendingRotation) {
            record->moveBasis.setRotation(ToBullet(glm::normalize(body.pendingRotation)));
        } else {
            record->moveBasis = current.getBasis();
        }
        const btVector3 position = body.hasPendingPosition
                                       ? ToBullet(body.pendingPosition)
                                       : current.getOrigin() - current.getBasis() * offset;
        record->move = position + record->moveBasis * offset - current.getOrigin();
        record->isMoving = true;
        record->firstBlocking = -1;
        record->lastBlocking = -1;
        body.hasPendingPosition = false;
        body.hasPendingRotation = false;
        moving.push_back(record);
        hasDynamicMove = hasDynamicMove || record->bodyProxy->kind == ProxyKind::DynamicSolid;
    }
    if (moving.empty())
        return;
    if (hasDynamicMove)
        GatherBlockingContacts();
    for (PhysicsRecord* record : moving) {
        btRigidBody& raw = BulletBody(*record);
        btVector3 move = record->move;
        if (record->bodyProxy->kind == ProxyKind::DynamicSolid) {
            move = Clip(move, record->firstBlocking);
            if (move.length2() < kStill * kStill)
                move.setZero();
        }
        // A kinematic body's velocity for this step follows from this jump (Bullet's kinematic state).
        raw.setWorldTransform(btTransform(record->moveBasis, raw.getWorldTransform().getOrigin() + move));
        raw.activate();
        record->isMoving = false;
    }
}

// Contacts of the bodies about to move with static and kinematic colliders, measured now; only those the
// move heads into matter (a racer's ground contact does not, for a level move).
void PhysicsWorld::Impl::GatherBlockingContacts() {
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0)
            continue;
        const btCollisionObject& a = *manifold->getBody0();
        const btCollisionObject& b = *manifold->getBody1();
        const ProxyKind kindA = detail::KindOf(a);
        const ProxyKind kindB = detail::KindOf(b);
        for (int side = 0; side < 2; ++side) {
            if ((side == 0 ? kindA : kindB) != ProxyKind::DynamicSolid ||
                !IsBlocker(side == 0 ? kindB : kindA))
                continue;
            PhysicsRecord& self = *detail::ProxyOf(side == 0 ? &a : &b)->record;
            if (!self.isMoving)
                continue;
            const float threshold = manifold->getContactBreakingThreshold();
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                const btVector3 normal = side == 0 ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
                if (self.move.dot(normal) >= 0.0f)
                    continue;
                // The gap as the two are placed now (Bullet measured it where the last step began); a point
                // that slid off sideways since is dropped, as Bullet's own refresh would.
                const btVector3 onA = a.getWorldTransform()(point.m_localPointA);
                const btVector3 onB = b.getWorldTransform()(point.m_localPointB);
                const float gap = (onA - onB).dot(point.m_normalWorldOnB);
                const btVector3 drift = onB - (onA - point.m_normalWorldOnB * gap);
                if (drift.length2() > threshold * threshold)
                    continue;
                const auto index = static_cast<int32_t>(blocking.size());
                blocking.push_back({normal, gap, -1});
                if (self.lastBlocking >= 0) {
                    blocking[static_cast<size_t>(self.lastBlocking)].next = index;
                } else {
                    self.firstBlocking = index;
                }
                self.lastBlocking = index;
            }
        }
    }
}

// The part of the move against each contact's normal is cut to the gap; a second pass settles corners,
// where cutting one contact's part can push the move into another.
btVector3 PhysicsWorld::Impl::Clip(btVector3 move, int32_t firstContact) const {
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t i = firstContact; i >= 0; i = blocking[static_cast<size_t>(i)].next) {
            const detail::BlockingContact& contact = blocking[static_cast<size_t>(i)];
            const float approach = -move.dot(contact.normal);
            const float allowed = std::max(contact.gap, 0.0f);
            if (approach > allowed)
                move += contact.normal * (approach - allowed);
        }
    }
    return move;
}

}  // namespace engine
