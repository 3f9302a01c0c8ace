// What a body touched in the last step, read from Bullet's contact manifolds of that step.

#include <glm/glm.hpp>

#include "engine/physics/detail/bullet_glm.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

// A contact point counts while its two sides are this close (m): Bullet's contact margin.
constexpr float kTouching = 0.02f;
// cos 60°: a wall facing the direction within 60° holds the body back.
constexpr float kFacing = 0.5f;

}  // namespace

bool PhysicsWorld::IsHeldByStatic(RigidBody& body, const glm::vec3& direction) {
    if (glm::dot(direction, direction) <= 0.0f)
        return false;
    const btRigidBody* raw = body.world == this ? LiveBody(body) : nullptr;
    if (raw == nullptr)
        return false;
    const btVector3 heading = detail::ToBullet(glm::normalize(direction));
    btCollisionDispatcher& dispatcher = impl->dispatcher;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const bool isFirst = manifold->getBody0() == raw;
        if (!isFirst && manifold->getBody1() != raw)
            continue;
        const btCollisionObject& other = isFirst ? *manifold->getBody1() : *manifold->getBody0();
        if (detail::KindOf(other) != detail::ProxyKind::StaticSolid)
            continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Out of the wall, into the body.
            const btVector3 normal = isFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            if (point.getDistance() <= kTouching && heading.dot(normal) <= -kFacing)
                return true;
        }
    }
    return false;
}

}  // namespace engine
