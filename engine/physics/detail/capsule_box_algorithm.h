#pragma once
// Bullet's contact algorithm for a capsule and a box (a racer on the ground, against a crate or a wall),
// by the exact nearest points of capsule_box_contact instead of the general GJK and EPA. It keeps the
// manifold as Bullet's convex algorithm keeps its own: made at the pair's first test, one point a test,
// refreshed after. Internal to engine/physics.

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

namespace engine::detail {

class CapsuleBoxAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0Wrap,
                        const btCollisionObjectWrapper* body1Wrap, bool isSwapped);
    ~CapsuleBoxAlgorithm() override;
    CapsuleBoxAlgorithm(const CapsuleBoxAlgorithm&) = delete;
    CapsuleBoxAlgorithm& operator=(const CapsuleBoxAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;
    void getAllContactManifolds(btManifoldArray& manifoldArray) override;

    // Made for (capsule, box) pairs, or swapped for (box, capsule).
    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0Wrap,
                                                       const btCollisionObjectWrapper* body1Wrap) override;
    };

private:
    btPersistentManifold* manifold = nullptr;
    bool isOwnManifold = false;
    bool isSwapped = false;  // the box is the first of the pair
};

}  // namespace engine::detail
