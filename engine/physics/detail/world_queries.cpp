// Ray and sphere casts: nearest first through Bullet's broadphase tree, with the exact shape tests of
// shape_queries at the leaves.

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/detail/bullet_glm.h"
#include "engine/physics/detail/world_impl.h"

namespace engine {

using detail::Proxy;
using detail::ProxyKind;
using detail::ShapeHit;
using detail::ShapePart;

// Slab test of the cast against a node's box. Growing the box by the radius lets the sphere be
// treated as a ray from its centre; the grown box keeps square corners, so it may let through a
// near miss at a corner, which the leaf's shape test then settles. A box from x = 4 to 6 and a
// radius of 1, cast from 0 along +x, gives enter 3 and exit 7.
inline bool PhysicsWorld::Impl::Enter(const btDbvtNode& node, const Cast& cast, float& enter) {
    const btVector3 grow(cast.radius, cast.radius, cast.radius);
    const btVector3 t1 = (node.volume.Mins() - grow - cast.origin) * cast.inverse;
    const btVector3 t2 = (node.volume.Maxs() + grow - cast.origin) * cast.inverse;
    btVector3 low = t1;
    // A negative direction component swaps the near and far faces, so the two are sorted per axis.
    low.setMin(t2);
    btVector3 high = t1;
    high.setMax(t2);
    // Clamped to 0 when the cast starts inside the box; a box wholly behind the origin has a
    // negative exit and fails below.
    enter = std::max(std::max(low.x(), low.y()), std::max(low.z(), 0.0f));
    const float exit = std::min(std::min(high.x(), high.y()), high.z());
    return enter <= exit && enter <= cast.best;
}

void PhysicsWorld::Impl::TestLeaf(const btDbvtNode& node, Cast& cast) {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(node.data);
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Proxy* mine = detail::ProxyOf(object);
    if (mine == nullptr || mine->IsTrigger())
        return;
    const int32_t layer = mine->object->Layer();
    // One bit per layer: layer 3 is tested against 1 << 3 = 8. The shift needs a layer from 0 to
    // 31.
    if ((cast.mask & (1u << static_cast<uint32_t>(layer))) == 0u)
        return;
    const btTransform& placed = object->getWorldTransform();
    for (const ShapePart& part : mine->parts) {
        const btVector3 center = placed * part.offset;
        ShapeHit hit;
        bool isHit = false;
        switch (part.geometry.shape) {
            case ColliderShape::Sphere:
                isHit = detail::SphereCastSphere(cast.origin, cast.radius, cast.direction, cast.best, center,
                                                 part.geometry.radius, hit);
                break;
            case ColliderShape::Capsule: {
                // The basis column is the capsule's axis in world space, so center ± half are the
                // ends of its inner segment.
                const btVector3 half =
                    placed.getBasis().getColumn(part.geometry.axis) * part.geometry.halfHeight;
                isHit = detail::SphereCastCapsule(cast.origin, cast.radius, cast.direction, cast.best,
                                                  center - half, center + half, part.geometry.radius, hit);
                break;
            }
            case ColliderShape::Box:
                isHit = detail::SphereCastBox(cast.origin, cast.radius, cast.direction, cast.best,
                                              btTransform(placed.getBasis(), center), part.halfExtents, hit);
                break;
        }
        // The first hit is taken as reported, even at exactly the maximum distance; after that
        // only a strictly nearer one replaces it, so the earlier of two equal hits stays.
        if (isHit && (!cast.isFound || hit.distance < cast.best)) {
            cast.isFound = true;
            cast.best = hit.distance;
            cast.hit = hit;
            cast.collider = part.collider;
        }
    }
}

// Skips every box that starts beyond the best hit so far. A trigger's leaf is passed over on its proxy's
// group, without reaching for its object.
void PhysicsWorld::Impl::Walk(const btDbvt& tree, Cast& cast) {
    constexpr int32_t kTriggers =
        static_cast<int32_t>(ProxyKind::StaticTrigger) | static_cast<int32_t>(ProxyKind::BodyTrigger);
    const btDbvtNode* root = tree.m_root;
    float enter = 0.0f;
    if (root == nullptr || !Enter(*root, cast, enter))
        return;
    // Each step down leaves at most one sibling waiting, so the stack never holds more than the tree's
    // depth plus one, and a tree is never deeper than its leaves are many.
    const size_t bound = static_cast<size_t>(tree.m_leaves) + 2;
    if (stack.size() < bound)
        stack.resize(bound);
    // Taken after the resize, which may move the storage; nothing grows the stack during the loop.
    // The stack is shared by all casts of this world, so two walks must not overlap.
    StackEntry* const bottom = stack.data();
    StackEntry* top = bottom;
    *top++ = {root, enter};
    while (top != bottom) {
        const StackEntry entry = *--top;
        // The best hit may have come nearer since this entry was pushed: one waiting with enter 5
        // is dropped once a hit at 3 is found.
        if (entry.enter > cast.best)
            continue;
        const btDbvtNode& node = *entry.node;
        // Bullet keeps a leaf's data and an inner node's children in the same storage, so this
        // check must come before either is read.
        if (node.isleaf()) {
            if ((static_cast<const btBroadphaseProxy*>(node.data)->m_collisionFilterGroup & kTriggers) == 0)
                TestLeaf(node, cast);
            continue;
        }
        float enter0 = 0.0f;
        float enter1 = 0.0f;
        const bool hits0 = Enter(*node.childs[0], cast, enter0);
        const bool hits1 = Enter(*node.childs[1], cast, enter1);
        if (hits0 && hits1) {
            // The farther child is pushed first so that the nearer is popped next; an early near
            // hit then rules out more of the tree.
            const bool isFirstNearer = enter0 <= enter1;
            *top++ = {node.childs[isFirstNearer ? 1 : 0], isFirstNearer ? enter1 : enter0};
            *top++ = {node.childs[isFirstNearer ? 0 : 1], isFirstNearer ? enter0 : enter1};
        } else if (hits0) {
            *top++ = {node.childs[0], enter0};
        } else if (hits1) {
            *top++ = {node.childs[1], enter1};
        }
    }
}

// Returns false and leaves the result untouched when the input is unusable or nothing is hit. A
// radius of 0 casts a ray.
bool PhysicsWorld::Impl::Query(const glm::vec3& origin, float radius, const glm::vec3& direction,
                               float maxDistance, LayerMask layerMask, RaycastHit& result) {
    // Written as negated comparisons so that NaN is refused too.
    if (layerMask.IsEmpty() || !(radius >= 0.0f) || !(maxDistance > 0.0f))
        return false;
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !std::isfinite(length) || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y) || !std::isfinite(origin.z) || !std::isfinite(radius)) {
        return false;
    }
    // Whatever code moved by its transform since the last look, this query sees where it is now.
    SyncAll(SyncScope::MovedTransforms);
    Cast cast;
    cast.origin = detail::ToBullet(origin);
    // With a unit direction, distances along the cast are in metres: direction (0, 0, 5) with
    // maxDistance 10 reaches 10 m, not 50.
    cast.direction = detail::ToBullet(direction / length);
    // A large finite value stands in for 1 / 0: an infinite one would give NaN in Enter when the
    // origin lies exactly on a face of the box.
    for (int i = 0; i < 3; ++i)
        cast.inverse[i] = cast.direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / cast.direction[i];
    cast.radius = radius;
    cast.mask = layerMask.Bits();
    // An infinite maxDistance passes the checks above and becomes finite here.
    cast.best = std::min(maxDistance, 1e7f);
    // Bullet keeps moving objects in the first tree and resting ones in the second. Both walks
    // share one cast, so a hit in the first already prunes the second.
    Walk(broadphase.m_sets[0], cast);
    Walk(broadphase.m_sets[1], cast);
    if (!cast.isFound)
        return false;
    result.collider = Handle<Collider>(cast.collider);
    result.point = detail::ToGlm(cast.hit.point);
    result.normal = detail::ToGlm(cast.hit.normal);
    result.distance = cast.hit.distance;
    return true;
}

}  // namespace engine
