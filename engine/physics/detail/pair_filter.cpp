/*
 * Decides which Bullet objects may pair. Each kind is a single bit that serves as its group, and a
 * mask is the sum of the kinds it accepts; the filter needs both sides to accept, then rejects a
 * body trigger meeting its own record.
 */
#include "engine/physics/detail/pair_filter.h"

namespace engine::detail {

int32_t Group(ProxyKind kind) {
    return static_cast<int32_t>(kind);
}

int32_t Mask(ProxyKind kind) {
    // All five kind bits: 1 + 2 + 4 + 8 + 16. A new kind needs this widened.
    constexpr int32_t kAll = 31;
    const auto bit = [](ProxyKind k) { return static_cast<int32_t>(k); };
    switch (kind) {
        // 2 + 16 = 18, so another static solid (1) or a static trigger (8) fails the test.
        case ProxyKind::StaticSolid:
            return bit(ProxyKind::DynamicSolid) | bit(ProxyKind::BodyTrigger);
        case ProxyKind::DynamicSolid:
            return kAll;
        case ProxyKind::KinematicSolid:
            return bit(ProxyKind::DynamicSolid) | bit(ProxyKind::StaticTrigger) | bit(ProxyKind::BodyTrigger);
        case ProxyKind::StaticTrigger:
            return bit(ProxyKind::DynamicSolid) | bit(ProxyKind::KinematicSolid) |
                   bit(ProxyKind::BodyTrigger);
        case ProxyKind::BodyTrigger:
            return kAll;
    }
    return 0;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
        return false;
    }
    // Only a body's own triggers can share its scene object with something they would meet; every other
    // pair is settled by the groups, without looking at the objects.
    constexpr int32_t kBodyTrigger = static_cast<int32_t>(ProxyKind::BodyTrigger);
    if (((a->m_collisionFilterGroup | b->m_collisionFilterGroup) & kBodyTrigger) == 0)
        return true;
    const Proxy* first = ProxyOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    const Proxy* second = ProxyOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    // Proxies of one scene object share a record, so comparing pointers is enough. An object
    // without a proxy has no record to compare and keeps its pair.
    return first == nullptr || second == nullptr || first->record != second->record;
}

}  // namespace engine::detail
