/*
 * Hands Bullet a collision algorithm that does nothing for a body's trigger paired with a static
 * solid whose layer that trigger ignores, and leaves other pairs to the base dispatcher.
 * findAlgorithm asks IsSkipped in both orders, since either object may come first, then builds a
 * NoContactAlgorithm in the dispatcher's own memory. That algorithm owns at most one manifold,
 * made in its constructor or at its first processCollision, and gives it back in its destructor.
 * The layer bits are read when the algorithm is chosen, so a later change to them does not reach
 * an algorithm already made.
 */
#include "engine/physics/detail/skipping_dispatcher.h"

#include <new>

#include "engine/core/game_object.h"
#include "engine/physics/detail/pair_filter.h"

namespace engine::detail {
namespace {

// A static solid on one of the layers a body's trigger skips.
bool IsSkipped(const btCollisionObject& trigger, const btCollisionObject& other) {
    if (KindOf(trigger) != ProxyKind::BodyTrigger || KindOf(other) != ProxyKind::StaticSolid)
        return false;
    const Proxy* triggerProxy = ProxyOf(&trigger);
    const Proxy* otherProxy = ProxyOf(&other);
    if (triggerProxy == nullptr || otherProxy == nullptr || triggerProxy->ignoredStaticLayers == 0 ||
        otherProxy->object == nullptr) {
        return false;
    }
    const int32_t layer = otherProxy->object->Layer();
    // The range test comes before the shift, because shifting a 32-bit mask by 32 or more is
    // undefined. With a mask of 8 (bit 3 set), layer 3 gives 8 >> 3 & 1 = 1 and is skipped, while
    // layer 2 gives 2 & 1 = 0 and is not.
    return layer >= 0 && layer < 32 && (triggerProxy->ignoredStaticLayers >> static_cast<uint32_t>(layer) & 1u) != 0u;
}

// Bullet's own algorithms for these pairs of shapes make their manifold as they are made; the general
// convex one makes it at its first test.
bool MakesManifoldAtOnce(int shape0, int shape1) {
    const bool isSphere0 = shape0 == SPHERE_SHAPE_PROXYTYPE;
    const bool isSphere1 = shape1 == SPHERE_SHAPE_PROXYTYPE;
    const bool isBox0 = shape0 == BOX_SHAPE_PROXYTYPE;
    const bool isBox1 = shape1 == BOX_SHAPE_PROXYTYPE;
    // True for sphere-sphere, box-box and sphere-box in either order; a capsule on either side
    // makes it false.
    return (isSphere0 || isBox0) && (isSphere1 || isBox1);
}

// Finds no contact, and keeps an empty manifold for the pair as Bullet's algorithm would keep its own.
class NoContactAlgorithm final : public btCollisionAlgorithm {
public:
    NoContactAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObject* body0,
                       const btCollisionObject* body1, bool makesManifoldNow)
        : btCollisionAlgorithm(info) {
        // If needsCollision refuses the pair here, the manifold stays null and processCollision
        // makes it on its first call.
        if (makesManifoldNow && m_dispatcher->needsCollision(body0, body1))
            manifold = m_dispatcher->getNewManifold(body0, body1);
    }
    ~NoContactAlgorithm() override {
        if (manifold != nullptr)
            m_dispatcher->releaseManifold(manifold);
    }
    NoContactAlgorithm(const NoContactAlgorithm&) = delete;
    NoContactAlgorithm& operator=(const NoContactAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                          const btDispatcherInfo& /*dispatchInfo*/, btManifoldResult* resultOut) override {
        if (manifold == nullptr)
            manifold = m_dispatcher->getNewManifold(body0Wrap->getCollisionObject(), body1Wrap->getCollisionObject());
        // The result is given the manifold but no points are added to it, so the pair counts as
        // touching nowhere.
        resultOut->setPersistentManifold(manifold);
    }
    btScalar calculateTimeOfImpact(btCollisionObject* /*body0*/, btCollisionObject* /*body1*/,
                                   const btDispatcherInfo& /*dispatchInfo*/, btManifoldResult* /*resultOut*/) override {
        // A fraction of 1 means the whole motion is free of impact.
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifoldArray) override {
        if (manifold != nullptr)
            manifoldArray.push_back(manifold);
    }

private:
    btPersistentManifold* manifold = nullptr;
};

}  // namespace

SkippingDispatcher::SkippingDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
    // Bullet looks the function up by the ordered pair of shape types, so each order needs its own
    // entry; this one is told that the box comes first. The table keeps plain pointers to these
    // two members, which must therefore live as long as the dispatcher does.
    boxCapsule.m_swapped = true;
    registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
    registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule);
}

btCollisionAlgorithm* SkippingDispatcher::findAlgorithm(const btCollisionObjectWrapper* body0Wrap,
                                                        const btCollisionObjectWrapper* body1Wrap,
                                                        btPersistentManifold* sharedManifold,
                                                        ebtDispatcherQueryType queryType) {
    const btCollisionObject& body0 = *body0Wrap->getCollisionObject();
    const btCollisionObject& body1 = *body1Wrap->getCollisionObject();
    if (queryType != BT_CONTACT_POINT_ALGORITHMS || (!IsSkipped(body0, body1) && !IsSkipped(body1, body0)))
        return btCollisionDispatcher::findAlgorithm(body0Wrap, body1Wrap, sharedManifold, queryType);
    btCollisionAlgorithmConstructionInfo info;
    info.m_dispatcher1 = this;
    info.m_manifold = sharedManifold;
    // Bullet destroys an algorithm by calling its destructor and then returning the memory to the
    // dispatcher, so it has to come from this allocator and not from plain new.
    void* memory = allocateCollisionAlgorithm(sizeof(NoContactAlgorithm));
    return new (memory) NoContactAlgorithm(info, &body0, &body1,
                                           MakesManifoldAtOnce(body0Wrap->getCollisionShape()->getShapeType(),
                                                               body1Wrap->getCollisionShape()->getShapeType()));
}

}  // namespace engine::detail
