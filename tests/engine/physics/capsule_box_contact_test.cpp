// A capsule against a box by the exact nearest points, held to Bullet's own GJK and EPA on the same two
// shapes over a table of poses; and in a world, a capsule that rests, slides and pushes against boxes as
// it does with Bullet's general algorithm.

#include "engine/physics/detail/capsule_box_contact.h"

#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/detail/capsule_box_algorithm.h"
#include "engine/physics/detail/skipping_dispatcher.h"

namespace engine::detail {
namespace {

constexpr float kRadius = 0.35f;
constexpr float kHalfHeight = 0.55f;

btTransform Placed(const btVector3& position, const btVector3& axis = btVector3(0, 0, 1), float degrees = 0.0f) {
    return btTransform(btQuaternion(axis, btRadians(degrees)), position);
}

struct Pose {
    std::string name;
    btTransform capsule;
    btTransform box;
    btVector3 halfExtents;
    // Where the capsule's segment lies level with the box's nearest face, any point along it is nearest.
    bool isPointUnique = true;
};

// A ground slab, a crate and a crate turned about the vertical.
const btVector3 kGround(20.0f, 0.5f, 60.0f);
const btVector3 kCrate(0.5f, 0.5f, 0.5f);

std::vector<Pose> Poses() {
    const btTransform ground = Placed(btVector3(0, -0.5f, 0));
    const btTransform crate = Placed(btVector3(2, 0.5f, 3));
    const btTransform turned = Placed(btVector3(-1, 0.5f, 4), btVector3(0, 1, 0), 37.0f);
    const float standing = kHalfHeight + kRadius;
    return {
        {"resting", Placed(btVector3(1.5f, standing - 0.004f, 2.0f)), ground, kGround},
        {"just apart", Placed(btVector3(1.5f, standing + 0.015f, 2.0f)), ground, kGround},
        {"tilted", Placed(btVector3(0.3f, standing - 0.1f, -4.0f), btVector3(1, 0, 1).normalized(), 28.0f), ground,
         kGround},
        {"lying", Placed(btVector3(0.0f, kRadius - 0.01f, 0.0f), btVector3(1, 0, 0), 90.0f), ground, kGround,
         false},
        {"past the edge", Placed(btVector3(20.2f, standing - 0.2f, 5.0f)), ground, kGround},
        {"tilted over the edge", Placed(btVector3(20.1f, standing - 0.05f, 5.0f), btVector3(0, 0, 1), 40.0f), ground,
         kGround},
        {"at the corner", Placed(btVector3(20.25f, standing - 0.3f, 60.25f)), ground, kGround},
        {"against a side", Placed(btVector3(2.0f + 0.5f + kRadius - 0.01f, 0.9f, 3.2f)), crate, kCrate, false},
        {"reaching over a side", Placed(btVector3(2.0f + 0.5f + kRadius - 0.05f, 1.6f, 3.2f)), crate, kCrate},
        {"on a crate", Placed(btVector3(2.1f, 1.0f + standing - 0.02f, 2.8f)), crate, kCrate},
        {"against a turned crate", Placed(btVector3(-1.0f + 0.6f, 0.9f, 4.0f + 0.6f)), turned, kCrate, false},
        {"leaning on a turned crate", Placed(btVector3(-0.3f, 0.9f, 4.3f), btVector3(1, 0, -1).normalized(), 15.0f),
         turned, kCrate},
        {"across a turned crate's edge", Placed(btVector3(-0.4f, 1.3f, 4.3f), btVector3(1, 0, 0), 70.0f), turned,
         kCrate},
        {"deep in the ground", Placed(btVector3(-3.0f, standing - 0.5f, 7.0f)), ground, kGround},
        {"deep in a crate's top", Placed(btVector3(2.0f, 1.0f + standing - 0.45f, 3.1f)), crate, kCrate},
        {"far apart", Placed(btVector3(5.0f, 3.0f, 6.0f), btVector3(1, 1, 0).normalized(), 50.0f), crate, kCrate},
    };
}

// Bullet's general convex test of the same two shapes: the capsule first, so its point is on the box.
btPointCollector BulletNearest(const Pose& pose) {
    btCapsuleShape capsule(kRadius, 2.0f * kHalfHeight);
    btBoxShape box(pose.halfExtents);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector detector(&capsule, &box, &simplex, &penetration);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = pose.capsule;
    input.m_transformB = pose.box;
    input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
    btPointCollector result;
    detector.getClosestPoints(input, result, nullptr);
    return result;
}

CapsuleBox OursNearest(const Pose& pose) {
    const btBoxShape box(pose.halfExtents);
    return NearestCapsuleBox(pose.capsule, 1, kHalfHeight, kRadius, pose.box, box.getHalfExtentsWithoutMargin(),
                             box.getMargin());
}

TEST(CapsuleBoxContact, MatchesBulletsConvexTestOnEveryPose) {
    for (const Pose& pose : Poses()) {
        SCOPED_TRACE(pose.name);
        const btPointCollector bullet = BulletNearest(pose);
        ASSERT_TRUE(bullet.m_hasResult);
        const CapsuleBox ours = OursNearest(pose);
        EXPECT_NEAR(ours.distance, bullet.m_distance, 1e-3f);
        // Bullet's normal points from the box into the capsule, as ours does.
        EXPECT_GT(ours.normal.dot(bullet.m_normalOnBInWorld), 0.9995f)
            << ours.normal.x() << " " << ours.normal.y() << " " << ours.normal.z();
        EXPECT_NEAR(ours.normal.length(), 1.0f, 1e-5f);
        // The capsule's point is the box's moved along the normal by the distance between them.
        EXPECT_LT((ours.onCapsule - (ours.onBox + ours.normal * ours.distance)).length(), 1e-4f);
        if (pose.isPointUnique) {
            EXPECT_LT((ours.onBox - bullet.m_pointInWorld).length(), 2e-3f);
        }
    }
}

// Seeded poses all round a crate, turned every way: wherever the two are apart or just touching, the
// distance and normal are Bullet's.
TEST(CapsuleBoxContact, MatchesBulletsConvexTestAllRoundACrate) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const btTransform crate = Placed(btVector3(0.3f, 0.5f, -0.2f), btVector3(1, 2, 3).normalized(), 33.0f);
    int compared = 0;
    for (int i = 0; i < 2000; ++i) {
        const btVector3 axis = btVector3(unit(random), unit(random), unit(random)) + btVector3(0, 0, 1e-3f);
        const btVector3 offset(2.0f * unit(random), 2.0f * unit(random), 2.0f * unit(random));
        const Pose pose{"random", Placed(crate.getOrigin() + offset, axis.normalized(), 180.0f * unit(random)), crate,
                        kCrate};
        const CapsuleBox ours = OursNearest(pose);
        // Where the inner shapes overlap (the capsule's radius and the margin deep, or more), Bullet's EPA may
        // find a way out across an edge that the faces miss.
        if (ours.distance < -0.3f)
            continue;
        SCOPED_TRACE(i);
        const btPointCollector bullet = BulletNearest(pose);
        ASSERT_TRUE(bullet.m_hasResult);
        EXPECT_NEAR(ours.distance, bullet.m_distance, 2e-3f);
        if (std::abs(ours.distance - bullet.m_distance) < 2e-3f) {
            EXPECT_GT(ours.normal.dot(bullet.m_normalOnBInWorld), 0.99f);
        }
        ++compared;
    }
    EXPECT_GT(compared, 1000);
}

TEST(CapsuleBoxContact, ALyingCapsulesPointIsOnItsUnderside) {
    const Pose lying = Poses()[3];
    ASSERT_EQ(lying.name, "lying");
    const CapsuleBox ours = OursNearest(lying);
    EXPECT_NEAR(ours.onBox.y(), 0.0f, 1e-5f);
    EXPECT_NEAR(ours.onCapsule.y(), -0.01f, 1e-5f);
    EXPECT_LE(std::abs(ours.onBox.z()), kHalfHeight + 1e-5f);
}

// The same scene stepped with Bullet's dispatcher and with ours; a capsule body in each order of the pair.
struct World {
    btDefaultCollisionConfiguration configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btBoxShape groundShape{kGround};
    btBoxShape crateShape{kCrate};
    btCapsuleShape capsuleShape{kRadius, 2.0f * kHalfHeight};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    World(bool isOurs, bool isCapsuleFirst) {
        dispatcher = isOurs ? std::make_unique<SkippingDispatcher>(&configuration)
                            : std::make_unique<btCollisionDispatcher>(&configuration);
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &configuration);
        if (isCapsuleFirst)
            AddCapsule();
        Add(0.0f, &groundShape, Placed(btVector3(0, -0.5f, 0)));
        Add(0.0f, &crateShape, Placed(btVector3(1.6f, 0.5f, 0), btVector3(0, 1, 0), 20.0f));
        if (!isCapsuleFirst)
            AddCapsule();
    }
    ~World() {
        for (auto& body : bodies)
            world->removeRigidBody(body.get());
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    btRigidBody& Add(float mass, btCollisionShape* shape, const btTransform& placed) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f)
            shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = placed;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world->addRigidBody(bodies.back().get());
        return *bodies.back();
    }
    void AddCapsule() {
        btRigidBody& capsule = Add(60.0f, &capsuleShape, Placed(btVector3(-0.5f, 1.2f, 0.1f)));
        capsule.setAngularFactor(btVector3(0, 0, 0));
        // Held square to its path, so it pushes on the turned crate's face rather than sliding off it.
        capsule.setLinearFactor(btVector3(1, 1, 0));
        capsule.setActivationState(DISABLE_DEACTIVATION);
    }
    btRigidBody& Capsule() {
        for (auto& body : bodies) {
            if (body->getCollisionShape() == &capsuleShape)
                return *body;
        }
        return *bodies.front();
    }
    // Falls, settles, then walks into the turned crate and keeps pushing.
    btVector3 Run() {
        for (int step = 0; step < 300; ++step) {
            if (step >= 100) {
                btVector3 velocity = Capsule().getLinearVelocity();
                velocity.setX(2.0f);
                Capsule().setLinearVelocity(velocity);
            }
            world->stepSimulation(0.02f, 0, 0.02f);
        }
        return Capsule().getWorldTransform().getOrigin();
    }
};

TEST(CapsuleBoxContact, AWorldStepsAsWithBulletsOwnTest) {
    for (const bool isCapsuleFirst : {true, false}) {
        SCOPED_TRACE(isCapsuleFirst ? "capsule first" : "boxes first");
        World bullet(false, isCapsuleFirst);
        World ours(true, isCapsuleFirst);
        const btVector3 expected = bullet.Run();
        const btVector3 actual = ours.Run();
        // Standing on the ground, held by the crate's face: not through either.
        EXPECT_NEAR(actual.y(), kHalfHeight + kRadius, 0.02f);
        EXPECT_LT(actual.x(), 1.2f);
        EXPECT_LT((actual - expected).length(), 0.01f)
            << actual.x() << " " << actual.y() << " " << actual.z() << " vs " << expected.x() << " "
            << expected.y() << " " << expected.z();
    }
}

TEST(CapsuleBoxContact, OurDispatcherGivesCapsuleAndBoxPairsTheExactTest) {
    btDefaultCollisionConfiguration configuration;
    SkippingDispatcher dispatcher(&configuration);
    btCapsuleShape capsule(kRadius, 2.0f * kHalfHeight);
    btBoxShape box(kCrate);
    btSphereShape sphere(0.3f);
    btCollisionObject capsuleObject;
    capsuleObject.setCollisionShape(&capsule);
    btCollisionObject boxObject;
    boxObject.setCollisionShape(&box);
    btCollisionObject sphereObject;
    sphereObject.setCollisionShape(&sphere);
    const btTransform identity = btTransform::getIdentity();
    const btCollisionObjectWrapper capsuleWrap(nullptr, &capsule, &capsuleObject, identity, -1, -1);
    const btCollisionObjectWrapper boxWrap(nullptr, &box, &boxObject, identity, -1, -1);
    const btCollisionObjectWrapper sphereWrap(nullptr, &sphere, &sphereObject, identity, -1, -1);
    const auto isExact = [&](const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
        btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&a, &b, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        const bool exact = dynamic_cast<CapsuleBoxAlgorithm*>(algorithm) != nullptr;
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
        return exact;
    };
    EXPECT_TRUE(isExact(capsuleWrap, boxWrap));
    EXPECT_TRUE(isExact(boxWrap, capsuleWrap));
    EXPECT_FALSE(isExact(sphereWrap, boxWrap));
    EXPECT_FALSE(isExact(capsuleWrap, capsuleWrap));
}

}  // namespace
}  // namespace engine::detail
