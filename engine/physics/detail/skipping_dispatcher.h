#pragma once
// Bullet's dispatcher, but a body's trigger and a static solid on a layer the trigger skips (a racer's
// trigger and the ground it always stands in) get an algorithm that finds no contact, instead of Bullet's
// GJK and EPA finding one that nothing reads. The pair and its manifold stay, made and released when
// Bullet's own algorithm would make and release them, so every other manifold keeps its place in the
// dispatcher's list and the solver meets the contacts in the same order as before. A capsule and a box
// meet through the exact test of CapsuleBoxAlgorithm rather than GJK and EPA. Internal to engine/physics.

#include <btBulletCollisionCommon.h>

#include "engine/physics/detail/capsule_box_algorithm.h"

namespace engine::detail {

class SkippingDispatcher final : public btCollisionDispatcher {
public:
    explicit SkippingDispatcher(btCollisionConfiguration* configuration);

    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0Wrap,
                                        const btCollisionObjectWrapper* body1Wrap,
                                        btPersistentManifold* sharedManifold,
                                        ebtDispatcherQueryType queryType) override;

private:
    CapsuleBoxAlgorithm::CreateFunc capsuleBox;
    CapsuleBoxAlgorithm::CreateFunc boxCapsule;
};

}  // namespace engine::detail
