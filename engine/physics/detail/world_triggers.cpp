// Trigger contacts: found in Bullet's contact manifolds after each step, and delivered once per new
// contact, in a fixed order, to both objects.

#include <algorithm>
#include <iterator>

#include "engine/core/game_object.h"
#include "engine/physics/detail/world_impl.h"

namespace engine {

using detail::Proxy;
using detail::ProxyKind;

namespace {

uint64_t ContactKey(int32_t a, int32_t b) {
    const auto low = static_cast<uint32_t>(std::min(a, b));
    const auto high = static_cast<uint32_t>(std::max(a, b));
    return (static_cast<uint64_t>(low) << 32) | high;
}

bool IsTriggerKind(ProxyKind kind) {
    return kind == ProxyKind::StaticTrigger || kind == ProxyKind::BodyTrigger;
}

Collider* PartCollider(const Proxy& proxy, int index) {
    if (proxy.parts.empty())
        return nullptr;
    if (proxy.parts.size() == 1)
        return proxy.parts[0].collider;
    if (index < 0 || static_cast<size_t>(index) >= proxy.parts.size())
        return nullptr;
    return proxy.parts[static_cast<size_t>(index)].collider;
}

}  // namespace

void PhysicsWorld::Impl::FindTriggerContacts() {
    found.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0 || (!IsTriggerKind(detail::KindOf(*manifold->getBody0())) &&
                                                !IsTriggerKind(detail::KindOf(*manifold->getBody1())))) {
            continue;
        }
        const Proxy* first = detail::ProxyOf(manifold->getBody0());
        const Proxy* second = detail::ProxyOf(manifold->getBody1());
        if (first == nullptr || second == nullptr)
            continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // The manifold keeps points a little apart too; only overlap counts.
            if (point.getDistance() >= 0.0f)
                continue;
            Collider* a = PartCollider(*first, point.m_index0);
            Collider* b = PartCollider(*second, point.m_index1);
            if (a == nullptr || b == nullptr || a == b)
                continue;
            if (a->InstanceId() > b->InstanceId())
                std::swap(a, b);
            found.push_back(
                {ContactKey(a->InstanceId(), b->InstanceId()), Handle<Collider>(a), Handle<Collider>(b)});
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end(),
                            [](const TriggerContact& x, const TriggerContact& y) { return x.key == y.key; }),
                found.end());
}

bool PhysicsWorld::Impl::IsContact(uint64_t key) const {
    auto it = std::lower_bound(contacts.begin(), contacts.end(), TriggerContact{key, {}, {}});
    return it != contacts.end() && it->key == key;
}

bool PhysicsWorld::Impl::IsLive(const Collider* collider) const {
    // `collider` was just read from a handle: null when it is unset or destroyed.
    return collider != nullptr && collider->world == &owner && collider->IsActiveAndEnabled();
}

void PhysicsWorld::Impl::DeliverTriggerContacts() {
    // Without triggers there is nothing to find, and nothing going on to end.
    if (triggerCount == 0 && contacts.empty())
        return;
    FindTriggerContacts();
    began.clear();
    std::set_difference(found.begin(), found.end(), contacts.begin(), contacts.end(),
                        std::back_inserter(began));
    contacts.swap(found);
    // Handlers may switch colliders off, destroy objects or add bodies; each half is checked anew. The
    // list is read by index and each contact copied out, so even a handler that steps the world again
    // cannot pull it from under the loop.
    for (size_t i = 0; i < began.size(); ++i) {
        const TriggerContact contact = began[i];
        for (int half = 0; half < 2; ++half) {
            Collider* a = contact.first.Get();
            Collider* b = contact.second.Get();
            if (!IsLive(a) || !IsLive(b) || !IsContact(contact.key))
                break;
            if (half == 0) {
                a->GetGameObject().SendTriggerContact(*b);
            } else {
                b->GetGameObject().SendTriggerContact(*a);
            }
        }
    }
}

void PhysicsWorld::Impl::EndContactsOf(const Collider& collider) {
    const int32_t id = collider.InstanceId();
    contacts.erase(std::remove_if(contacts.begin(), contacts.end(),
                                  [id](const TriggerContact& contact) {
                                      return static_cast<int32_t>(contact.key >> 32) == id ||
                                             static_cast<int32_t>(contact.key & 0xFFFFFFFFu) == id;
                                  }),
                   contacts.end());
}

}  // namespace engine
