/*
 * Builds a Bullet world from a level and advances it one step per call, sharing per-racer and
 * per-query buffers between its methods. RequestMoves records where the racers stand and how far
 * each wants to go; StepWorld then shortens those moves against touched colliders, shifts the
 * bodies and runs the simulation. RunQueries stores cast results by query index, and ReadFound
 * turns them into level shape numbers. ReadPoses combines the feet recorded by RequestMoves with
 * poses from the motion states, so its feet predate the step.
 */
#include "raw_level.h"

#include <algorithm>
#include <cmath>

namespace bench {
namespace {

btVector3 ToBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Level data places a racer by its feet, Bullet by the capsule's middle: added when placing,
// subtracted when reading back.
const btVector3 kFeetToMiddle(0.0f, kRacerHeight * 0.5f, 0.0f);

// The nearest move to `move` that goes no further against any contact than it allows: on one plane,
// where two meet, or where three meet, whichever respects them all (standing still always does).
btVector3 NearestAllowedMove(const btVector3& move, const std::vector<btVector3>& normals,
                             const std::vector<float>& allowed) {
    const size_t count = normals.size();
    const auto isAllowed = [&](const btVector3& m) {
        for (size_t k = 0; k < count; ++k) {
            // The slack admits candidates computed to lie exactly on a plane, which rounding may
            // put just beyond it.
            if (normals[k].dot(m) < -allowed[k] - 1e-6f)
                return false;
        }
        return true;
    };
    if (isAllowed(move))
        return move;
    // Standing still is the fallback, so the distance to beat starts at the move's own length. It
    // is allowed because ApplyMoves never passes a negative allowance.
    btVector3 best(0, 0, 0);
    float bestDistance2 = move.length2();
    const auto consider = [&](const btVector3& m) {
        const float distance2 = (m - move).length2();
        if (distance2 < bestDistance2 && isAllowed(m)) {
            best = m;
            bestDistance2 = distance2;
        }
    };
    // How far the move overshoots plane k. Going 0.10 against a normal with 0.03 allowed gives
    // -0.03 + 0.10 = 0.07, and adding 0.07 of the normal leaves exactly 0.03.
    const auto excess = [&](size_t k) { return -allowed[k] - normals[k].dot(move); };
    for (size_t i = 0; i < count; ++i) {
        if (excess(i) > 0.0f)
            consider(move + normals[i] * excess(i));
        for (size_t j = i + 1; j < count; ++j) {
            const float cosine = normals[i].dot(normals[j]);
            // Solves for the two normal multiples that put the move on both planes at once.
            // Perpendicular normals have cosine 0 and determinant 1, so each excess is added on
            // its own; near-parallel ones have no usable crossing line and would divide by almost
            // 0.
            const float determinant = 1.0f - cosine * cosine;
            if (determinant < 1e-6f)
                continue;
            consider(move + normals[i] * ((excess(i) - cosine * excess(j)) / determinant) +
                     normals[j] * ((excess(j) - cosine * excess(i)) / determinant));
            for (size_t k = j + 1; k < count; ++k) {
                // Three planes meet in one point, found by Cramer's rule whatever the move was. A
                // triple product near 0 means the normals lie almost in one plane, with no such
                // point.
                const float volume = normals[i].dot(normals[j].cross(normals[k]));
                if (std::abs(volume) < 1e-3f)
                    continue;
                consider((normals[j].cross(normals[k]) * -allowed[i] +
                          normals[k].cross(normals[i]) * -allowed[j] +
                          normals[i].cross(normals[j]) * -allowed[k]) /
                         volume);
            }
        }
    }
    return best;
}

}  // namespace

btRigidBody& RawLevel::Add(btCollisionShape& shape, float mass, const btTransform& placed, int layer,
                           int32_t shapeIndex) {
    // Zero mass and inertia make the body static in Bullet.
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f)
        shape.calculateLocalInertia(mass, inertia);
    motionStates.push_back(std::make_unique<btDefaultMotionState>(placed));
    btRigidBody::btRigidBodyConstructionInfo info(mass, motionStates.back().get(), &shape, inertia);
    info.m_linearSleepingThreshold = 0.02f;
    info.m_angularSleepingThreshold = 0.02f;
    info.m_angularDamping = mass > 0.0f ? 0.05f : 0.0f;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody& body = *bodies.back();
    // -1 marks a body that is no racer; the constructor overwrites it for racers, and ApplyMoves
    // relies on the sign. The second index carries the shape number to ReadFound.
    body.setUserIndex(-1);
    body.setUserIndex2(shapeIndex);
    // Layers ride on the filter groups, above Bullet's own; static things never pair with each other.
    const int layerBit = 1 << layer;
    if (mass > 0.0f) {
        world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter | layerBit, btBroadphaseProxy::AllFilter);
    } else {
        // The mask still admits Bullet's default group, which the casts in RunQueries use, so rays
        // and sweeps reach static bodies.
        world.addRigidBody(&body, btBroadphaseProxy::StaticFilter | layerBit,
                           btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    return body;
}

RawLevel::RawLevel(const Level& level) {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // As our layer sets it: static things are bounded once, not every step.
    world.setForceUpdateAllAabbs(false);
    // Numbering runs on through statics, pushables and racers: with 3 statics and 2 pushables, the
    // first racer is shape 5. Changing the loop order changes what ReadFound reports.
    int32_t shape = 0;
    const auto placedBox = [](const LevelBox& box) {
        return btTransform(btQuaternion(btVector3(0, 1, 0), glm::radians(box.yaw)), ToBullet(box.center));
    };
    for (const LevelBox& box : level.statics) {
        // Bullet's box takes half extents, hence the halved size.
        shapes.push_back(std::make_unique<btBoxShape>(ToBullet(box.size * 0.5f)));
        Add(*shapes.back(), 0.0f, placedBox(box), box.layer, shape++);
    }
    for (const LevelBox& box : level.pushables) {
        shapes.push_back(std::make_unique<btBoxShape>(ToBullet(box.size * 0.5f)));
        btRigidBody& body = Add(*shapes.back(), kPushableMass, placedBox(box), box.layer, shape++);
        // No turning from contacts: a pushable slides but keeps its yaw.
        body.setAngularFactor(0.0f);
        pushables.push_back(&body);
    }
    for (size_t i = 0; i < level.racers.size(); ++i) {
        const btTransform placed(btQuaternion::getIdentity(), ToBullet(level.racers[i]) + kFeetToMiddle);
        btRigidBody& body = Add(racerShape, 1.0f, placed, kCharacter, shape++);
        body.setAngularFactor(0.0f);
        body.setUserIndex(static_cast<int>(i));
        racers.push_back(&body);
    }
    feet.resize(racers.size());
    moves.resize(racers.size());
    contacts.resize(racers.size());
    // RunQueries writes by index and never grows this, so its `end` must not pass this size.
    hits.resize(QueriesPerStep(level));
}

// Bodies are declared after the world and so destroyed before it; taking them out first keeps the
// world's destructor from touching freed bodies.
RawLevel::~RawLevel() {
    for (auto& body : bodies)
        world.removeRigidBody(body.get());
}

void RawLevel::RequestMoves(int64_t step) {
    for (size_t i = 0; i < racers.size(); ++i) {
        feet[i] = ToGlm(racers[i]->getWorldTransform().getOrigin() - kFeetToMiddle);
        // A displacement for one step, not a velocity; before the warm-up begins it is zero.
        moves[i] = step >= -kWarmUpSteps ? ToBullet(Heading(i, step) * (kSpeed * kStep)) : btVector3(0, 0, 0);
    }
}

void RawLevel::RunQueries(const std::vector<Query>& queries, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
        const Query& q = queries[i];
        const btVector3 from = ToBullet(q.origin);
        // The direction is normalized here, so it need not be unit length but must not be zero.
        const btVector3 to = from + ToBullet(glm::normalize(q.direction) * q.length);
        Hit& hit = hits[i];
        // The radius only selects the sweep; the sphere swept is the shared probe. In both
        // branches a fraction of 0.25 over length 8 becomes distance 2, and a miss keeps fraction
        // 1 and no object.
        if (q.radius > 0.0f) {
            btCollisionWorld::ClosestConvexResultCallback callback(from, to);
            callback.m_collisionFilterMask = static_cast<int>(q.mask);
            world.convexSweepTest(&probe, btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), callback);
            hit = {callback.hasHit(), callback.m_closestHitFraction * q.length, callback.m_hitPointWorld,
                   callback.m_hitCollisionObject};
        } else {
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            callback.m_collisionFilterMask = static_cast<int>(q.mask);
            world.rayTest(from, to, callback);
            hit = {callback.hasHit(), callback.m_closestHitFraction * q.length, callback.m_hitPointWorld,
                   callback.m_collisionObject};
        }
    }
}

// Each racer's contacts with static and kinematic things that its move heads into, measured as the two
// are placed now; then the move, cut where it would go into them.
void RawLevel::ApplyMoves() {
    for (auto& list : contacts)
        list.clear();
    // These manifolds date from the last collision pass, before this step's moves, which is why
    // the gaps are measured again below.
    const int count = dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        // Either body of a pair may be the racer. Bullet's normal points from B towards A, so it
        // is flipped when the racer is B.
        for (int side = 0; side < 2; ++side) {
            const btCollisionObject* self = side == 0 ? a : b;
            const btCollisionObject* other = side == 0 ? b : a;
            if (self->getUserIndex() < 0 || !other->isStaticOrKinematicObject())
                continue;
            const auto racer = static_cast<size_t>(self->getUserIndex());
            const float threshold = manifold->getContactBreakingThreshold();
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                const btVector3 normal = side == 0 ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
                if (moves[racer].dot(normal) >= 0.0f)
                    continue;
                // Gap is the separation along the normal, drift the sideways rest. For onA - onB =
                // (0.01, 0.02, 0) and normal (0, 1, 0) they are 0.02 and 0.01 long; a point that
                // slid beyond the threshold no longer describes a touch.
                const btVector3 onA = a->getWorldTransform()(point.m_localPointA);
                const btVector3 onB = b->getWorldTransform()(point.m_localPointB);
                const float gap = (onA - onB).dot(point.m_normalWorldOnB);
                const btVector3 drift = onB - (onA - point.m_normalWorldOnB * gap);
                if (drift.length2() > threshold * threshold)
                    continue;
                // An overlap has a negative gap; clamped to 0, it stops the racer going deeper
                // without pushing it out.
                contacts[racer].push_back({normal, std::max(gap, 0.0f)});
            }
        }
    }
    std::vector<btVector3>& normals = planeNormals;
    std::vector<float>& allowed = planeAllowed;
    for (size_t i = 0; i < racers.size(); ++i) {
        btVector3 move = moves[i];
        if (!contacts[i].empty()) {
            // A wall's manifold points share one normal; the tightest stands for them all.
            normals.clear();
            allowed.clear();
            for (const Contact& contact : contacts[i]) {
                size_t k = 0;
                // 0.9999 is the cosine of about 0.8 degrees. Gaps of 0.02 and 0.005 on such a
                // shared normal merge to 0.005.
                while (k < normals.size() && normals[k].dot(contact.normal) <= 0.9999f)
                    ++k;
                if (k == normals.size()) {
                    normals.push_back(contact.normal);
                    allowed.push_back(contact.allowed);
                } else {
                    allowed[k] = std::min(allowed[k], contact.allowed);
                }
            }
            move = NearestAllowedMove(move, normals, allowed);
        }
        // A move shorter than 1e-7 is dropped, so a blocked or idle racer is not woken and may
        // sleep.
        if (move.length2() < 1e-14f)
            continue;
        btRigidBody& body = *racers[i];
        body.getWorldTransform().setOrigin(body.getWorldTransform().getOrigin() + move);
        // With forced updates off, Bullet refreshes the bounding boxes of active bodies only, so a
        // moved sleeper must be woken.
        body.activate();
    }
}

void RawLevel::StepWorld() {
    ApplyMoves();
    // Zero substeps makes Bullet advance once by exactly kStep, without accumulating time.
    world.stepSimulation(kStep, 0, kStep);
}

void RawLevel::ReadPoses(LevelPoses& poses) const {
    poses.feet = feet;
    poses.pushableCenters.clear();
    poses.pushableAxes.clear();
    for (const btRigidBody* body : pushables) {
        btTransform placed;
        body->getMotionState()->getWorldTransform(placed);
        poses.pushableCenters.push_back(ToGlm(placed.getOrigin()));
        const btMatrix3x3& basis = placed.getBasis();
        poses.pushableAxes.push_back(
            glm::mat3(ToGlm(basis.getColumn(0)), ToGlm(basis.getColumn(1)), ToGlm(basis.getColumn(2))));
    }
    poses.racerBottoms.clear();
    poses.racerTops.clear();
    // Reaches from the capsule's middle to the centre of each end sphere, not to its tip.
    const btVector3 half(0.0f, kRacerHeight * 0.5f - kRacerRadius, 0.0f);
    for (const btRigidBody* body : racers) {
        btTransform placed;
        body->getMotionState()->getWorldTransform(placed);
        poses.racerBottoms.push_back(ToGlm(placed.getOrigin() - placed.getBasis() * half));
        poses.racerTops.push_back(ToGlm(placed.getOrigin() + placed.getBasis() * half));
    }
}

// Misses keep a default Found, so results stay aligned with the queries.
void RawLevel::ReadFound(std::vector<Found>& found) const {
    found.assign(hits.size(), Found{});
    for (size_t i = 0; i < hits.size(); ++i) {
        if (hits[i].isHit)
            found[i] = {true, hits[i].distance, ToGlm(hits[i].point), hits[i].object->getUserIndex2()};
    }
}

}  // namespace bench
