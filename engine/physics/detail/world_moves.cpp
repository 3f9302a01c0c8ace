// Move requests: each body with a MovePosition or MoveRotation for this step is carried there before the
// step; a dynamic body's move stops where it would go into a static or kinematic collider it touches.

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/detail/bullet_glm.h"
#include "engine/physics/detail/prefetch.h"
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
    movers.clear();
    blocking.clear();
    bool hasDynamicMove = false;
    const size_t count = bodies.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + detail::kPrefetchAhead < count) {
            detail::PrefetchTwoLines(&bodies[i + detail::kPrefetchAhead]->body->pendingPosition);
            detail::PrefetchTwoLines(bodies[i + detail::kPrefetchAhead]->bullet);
        }
        PhysicsRecord* record = bodies[i];
        RigidBody& body = *record->body;
        if (!body.hasPendingPosition && !body.hasPendingRotation)
            continue;
        btRigidBody& raw = BulletBody(*record);
        const btTransform& current = raw.getWorldTransform();
        const btVector3& offset = record->bodyOffset;
        Mover mover;
        mover.record = record;
        mover.firstBlocking = -1;
        mover.lastBlocking = -1;
        mover.isDynamic = !record->isBuiltKinematic;
        mover.isTurning = body.hasPendingRotation;
        if (mover.isTurning)
            mover.basis.setRotation(ToBullet(glm::normalize(body.pendingRotation)));
        const btMatrix3x3& basis = mover.isTurning ? mover.basis : current.getBasis();
        const btVector3 position = body.hasPendingPosition
                                       ? ToBullet(body.pendingPosition)
                                       : current.getOrigin() - current.getBasis() * offset;
        mover.move = position + basis * offset - current.getOrigin();
        record->didMoveKinematic = !mover.isDynamic;
        body.hasPendingPosition = false;
        body.hasPendingRotation = false;
        if (mover.isDynamic) {
            // Where the contact scan finds this mover, without looking past the Bullet body.
            raw.setUserIndex3(static_cast<int>(movers.size()));
            hasDynamicMove = true;
        }
        movers.push_back(mover);
    }
    if (movers.empty())
        return;
    if (hasDynamicMove)
        GatherBlockingContacts();
    for (const Mover& mover : movers) {
        btRigidBody& raw = BulletBody(*mover.record);
        btVector3 move = mover.move;
        if (mover.isDynamic) {
            if (mover.firstBlocking >= 0)
                move = Clip(move, mover.firstBlocking);
            if (move.length2() < kStill * kStill)
                move.setZero();
        }
        // A kinematic body's velocity for this step follows from this jump (Bullet's kinematic state).
        if (mover.isTurning) {
            raw.setWorldTransform(btTransform(mover.basis, raw.getWorldTransform().getOrigin() + move));
        } else {
            btTransform& placed = raw.getWorldTransform();
            placed.setOrigin(placed.getOrigin() + move);
        }
        raw.activate();
        raw.setUserIndex3(-1);
    }
}

// Contacts of the bodies about to move with static and kinematic colliders, measured now; only those the
// move heads into matter (a racer's ground contact does not, for a level move).
void PhysicsWorld::Impl::GatherBlockingContacts() {
    const int count = dispatcher.getNumManifolds();
    btPersistentManifold* const* manifolds = dispatcher.getInternalManifoldPointer();
    for (int i = 0; i < count; ++i) {
        if (i + static_cast<int>(detail::kPrefetchAhead) < count) {
            // A manifold's body pointers and point count sit after its four points, at its end.
            const char* end =
                reinterpret_cast<const char*>(manifolds[i + static_cast<int>(detail::kPrefetchAhead)] + 1);
            detail::Prefetch(end - 64);
            detail::Prefetch(end - 8);
        }
        const btPersistentManifold* manifold = manifolds[i];
        if (manifold->getNumContacts() == 0)
            continue;
        const btCollisionObject& a = *manifold->getBody0();
        const btCollisionObject& b = *manifold->getBody1();
        const ProxyKind kindA = detail::KindOf(a);
        const ProxyKind kindB = detail::KindOf(b);
        for (int side = 0; side < 2; ++side) {
            const btCollisionObject& body = side == 0 ? a : b;
            if ((side == 0 ? kindA : kindB) != ProxyKind::DynamicSolid || body.getUserIndex3() < 0 ||
                !IsBlocker(side == 0 ? kindB : kindA)) {
                continue;
            }
            Mover& self = movers[static_cast<size_t>(body.getUserIndex3())];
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

// The move is cut to the nearest move that goes no further into any contact than its gap: on one wall
// the part against it goes and the rest slides along; in a corner what is left runs along the crease
// or stops. That nearest move lies on one contact's plane, on the line where two meet, or at the point
// where three meet; of those candidates that respect every contact, the nearest is it.
btVector3 PhysicsWorld::Impl::Clip(btVector3 move, int32_t firstContact) const {
    struct Plane {
        btVector3 normal;  // into the body
        float allowed;     // how far the move may go against it (m)
    };
    // A wall's manifold holds up to four points with one normal: the tightest of them stands for all.
    constexpr int kMostPlanes = 16;
    std::array<Plane, kMostPlanes> planes;
    int count = 0;
    bool isCrowded = false;
    for (int32_t i = firstContact; i >= 0; i = blocking[static_cast<size_t>(i)].next) {
        const detail::BlockingContact& contact = blocking[static_cast<size_t>(i)];
        const float allowed = std::max(contact.gap, 0.0f);
        Plane* same = nullptr;
        for (int k = 0; k < count && same == nullptr; ++k) {
            if (planes[static_cast<size_t>(k)].normal.dot(contact.normal) > 0.9999f)
                same = &planes[static_cast<size_t>(k)];
        }
        if (same != nullptr) {
            same->allowed = std::min(same->allowed, allowed);
        } else if (count < kMostPlanes) {
            planes[static_cast<size_t>(count++)] = {contact.normal, allowed};
        } else {
            isCrowded = true;
        }
    }
    const auto isAllowed = [&](const btVector3& candidate) {
        for (int k = 0; k < count; ++k) {
            const Plane& plane = planes[static_cast<size_t>(k)];
            if (plane.normal.dot(candidate) < -plane.allowed - 1e-6f)
                return false;
        }
        return true;
    };
    if (!isAllowed(move)) {
        // Standing still is always allowed; every candidate must beat it.
        btVector3 best(0, 0, 0);
        float bestDistance2 = move.length2();
        const auto consider = [&](const btVector3& candidate) {
            const float distance2 = (candidate - move).length2();
            if (distance2 < bestDistance2 && isAllowed(candidate)) {
                best = candidate;
                bestDistance2 = distance2;
            }
        };
        const auto excess = [&](const Plane& plane) { return -plane.allowed - plane.normal.dot(move); };
        for (int i = 0; i < count; ++i) {
            const Plane& a = planes[static_cast<size_t>(i)];
            if (excess(a) > 0.0f)
                consider(move + a.normal * excess(a));
            for (int j = i + 1; j < count; ++j) {
                const Plane& b = planes[static_cast<size_t>(j)];
                const float cosine = a.normal.dot(b.normal);
                const float determinant = 1.0f - cosine * cosine;
                if (determinant < 1e-6f)
                    continue;
                const float alpha = (excess(a) - cosine * excess(b)) / determinant;
                const float beta = (excess(b) - cosine * excess(a)) / determinant;
                consider(move + a.normal * alpha + b.normal * beta);
                for (int k = j + 1; k < count; ++k) {
                    const Plane& c = planes[static_cast<size_t>(k)];
                    const float volume = a.normal.dot(b.normal.cross(c.normal));
                    if (std::abs(volume) < 1e-3f)
                        continue;
                    consider((b.normal.cross(c.normal) * -a.allowed + c.normal.cross(a.normal) * -b.allowed +
                              a.normal.cross(b.normal) * -c.allowed) /
                             volume);
                }
            }
        }
        move = best;
    }
    if (isCrowded) {
        // More walls than planes kept: the rest are cut in turn, as well as they will go.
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
