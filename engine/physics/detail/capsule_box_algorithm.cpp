/*
 * Turns the exact nearest points of a capsule and a box into one Bullet contact a test. The
 * dispatcher builds an algorithm for a pair through CreateFunc, then hands each test to
 * processCollision, which fetches a manifold if it has none, sorts out which object is the capsule
 * and adds the point. Ownership of that manifold decides who releases, refreshes and lists it.
 */
#include "engine/physics/detail/capsule_box_algorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <new>

#include "engine/physics/detail/capsule_box_contact.h"

namespace engine::detail {

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                         const btCollisionObjectWrapper* body0Wrap,
                                         const btCollisionObjectWrapper* body1Wrap, bool isSwapped)
    : btActivatingCollisionAlgorithm(info, body0Wrap, body1Wrap), manifold(info.m_manifold), isSwapped(isSwapped) {}

// A manifold that came in through the construction info belongs to whoever passed it, so only one
// fetched here goes back to the dispatcher.
CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
    if (isOwnManifold && manifold != nullptr)
        m_dispatcher->releaseManifold(manifold);
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0Wrap,
                                           const btCollisionObjectWrapper* body1Wrap,
                                           const btDispatcherInfo& /*dispatchInfo*/, btManifoldResult* resultOut) {
    if (manifold == nullptr) {
        // In the pair's own order, as the convex algorithm this stands in for would make it.
        manifold = m_dispatcher->getNewManifold(body0Wrap->getCollisionObject(), body1Wrap->getCollisionObject());
        isOwnManifold = true;
    }
    // Has to come before addContactPoint, which writes into the manifold set here.
    resultOut->setPersistentManifold(manifold);
    const btCollisionObjectWrapper* capsuleWrap = isSwapped ? body1Wrap : body0Wrap;
    const btCollisionObjectWrapper* boxWrap = isSwapped ? body0Wrap : body1Wrap;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    // The inner half extents and the margin go in separately because the contact code rounds the
    // box by its margin: a half extent of 0.5 with a margin of 0.04 arrives as 0.46 and 0.04, and
    // counting the margin twice would lift the capsule off the face.
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const CapsuleBox nearest = NearestCapsuleBox(capsuleWrap->getWorldTransform(), capsule->getUpAxis(),
                                                 capsule->getHalfHeight(), capsule->getRadius(),
                                                 boxWrap->getWorldTransform(), box->getHalfExtentsWithoutMargin(),
                                                 box->getMargin());
    // The result takes the second object's point, and the normal out of it.
    if (isSwapped) {
        // With the box first, the capsule is the second object: for a capsule standing on a box
        // the normal (0, 1, 0) is handed over as (0, -1, 0), with the capsule's own point. A
        // positive distance needs no test here, since the result drops points beyond the
        // manifold's breaking threshold.
        resultOut->addContactPoint(-nearest.normal, nearest.onCapsule, nearest.distance);
    } else {
        resultOut->addContactPoint(nearest.normal, nearest.onBox, nearest.distance);
    }
    if (isOwnManifold)
        resultOut->refreshContactPoints();
}

btScalar CapsuleBoxAlgorithm::calculateTimeOfImpact(btCollisionObject* /*body0*/, btCollisionObject* /*body1*/,
                                                    const btDispatcherInfo& /*dispatchInfo*/,
                                                    btManifoldResult* /*resultOut*/) {
    // No continuous collision: the step never asks for it.
    return 1.0f;
}

void CapsuleBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifoldArray) {
    if (manifold != nullptr && isOwnManifold)
        manifoldArray.push_back(manifold);
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0Wrap,
    const btCollisionObjectWrapper* body1Wrap) {
    // The memory is the dispatcher's, hence placement new; it must not be released with delete.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (memory) CapsuleBoxAlgorithm(info, body0Wrap, body1Wrap, m_swapped);
}

}  // namespace engine::detail
