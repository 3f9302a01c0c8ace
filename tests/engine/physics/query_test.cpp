// Ray and sphere casts against the world: nearest hit, layer masks, triggers, bodies that moved.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

// Adds nothing to PhysicsFixture but a suite name. GoogleTest builds a new fixture for each test,
// so objects and bodies made in one test cannot be met by the casts of another.
class QueryTest : public PhysicsFixture {};

// In its per-step call, before the world steps: moves a transform by code, then casts a ray and a sphere
// at where it went, as a game component that repositions a gate and probes it at once would.
class MoveThenProbe : public Component {
    ENGINE_COMPONENT("TestMoveThenProbe")
public:
    // May be the parent of the object that is probed rather than the object itself. OnPhysicsStep
    // uses it directly, so it has to be set before the next step runs.
    Transform* target = nullptr;
    glm::vec3 destination{0.0f};  // for the target
    glm::vec3 aim{0.0f};          // where the collider ends up
    int32_t stepsToWait = 0;
    bool didRun = false;
    bool isRayHit = false;
    bool isSphereHit = false;
    RaycastHit rayHit;
    RaycastHit sphereHit;

    // Fires once and keeps the results in the fields, for the test to read after the step. With
    // stepsToWait at 2, two calls count down and return and the third one probes; at the default 0
    // the first call does. Once didRun is set the countdown is no longer touched.
    void OnPhysicsStep() override {
        if (didRun || stepsToWait-- > 0)
            return;
        didRun = true;
        target->SetPosition(destination);
        PhysicsWorld& world = *GetRuntime().GetSystem<PhysicsWorld>();
        // Starts 10 units to the -x side of the aim and runs 20 along +x, so the aim lies halfway
        // and a collider somewhat out of place is still hit, but at a distance that gives it away.
        const glm::vec3 from = aim + glm::vec3(-10.0f, 0.0f, 0.0f);
        isRayHit = world.Raycast(from, {1.0f, 0.0f, 0.0f}, 20.0f, LayerMask::Everything(), rayHit);
        isSphereHit =
            world.SphereCast(from, 0.05f, {1.0f, 0.0f, 0.0f}, 20.0f, LayerMask::Everything(), sphereHit);
    }
};

TEST_F(QueryTest, RayHitsTheNearestOfTwoCollidersAndIgnoresLayersOutsideTheMask) {
    // Both stand on the z axis: the box's near face is at 5 - 0.5 = 4.5, the ball's near point at
    // 10 - 1 = 9. The box hides the ball unless the mask leaves it out.
    GameObject& near = Object("Near", {0.0f, 0.0f, 5.0f}, kCharacter);
    Box(near, {1.0f, 1.0f, 1.0f});
    GameObject& far = Object("Far", {0.0f, 0.0f, 10.0f}, kObstacle);
    Sphere(far, 1.0f);
    RaycastHit hit;
    const glm::vec3 forward{0.0f, 0.0f, 1.0f};
    ASSERT_TRUE(world->Raycast({0.0f, 0.0f, 0.0f}, forward, 100.0f,
                               LayerMask::FromLayers({kCharacter, kObstacle}), hit));
    EXPECT_EQ(hit.collider.Get(), near.GetComponent<BoxCollider>());
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_EQ(hit.point, glm::vec3(0.0f, 0.0f, 4.5f));
    EXPECT_EQ(hit.normal, glm::vec3(0.0f, 0.0f, -1.0f));

    // The direction is seven times too long on purpose. The distance must still come back as 9 in
    // world units, so the length of the direction must not scale the result.
    ASSERT_TRUE(
        world->Raycast({0.0f, 0.0f, 0.0f}, forward * 7.0f, 100.0f, LayerMask::FromLayers({kObstacle}), hit));
    EXPECT_EQ(hit.Object(), &far) << "the near one is on a layer outside the mask";
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);
    EXPECT_FALSE(world->Raycast({0.0f, 0.0f, 0.0f}, forward, 8.5f, LayerMask::FromLayers({kObstacle}), hit))
        << "beyond the ray's length";
    EXPECT_FALSE(world->Raycast({0.0f, 0.0f, 0.0f}, forward, 100.0f, LayerMask::Nothing(), hit))
        << "empty mask";
    // The mask lets both objects through here, so the misses come from the ray alone: a zero
    // direction has no heading to normalise, and a zero length reaches nothing. Both must return
    // false rather than a hit.
    EXPECT_FALSE(world->Raycast({0.0f, 0.0f, 0.0f}, glm::vec3(0.0f), 100.0f, LayerMask::Everything(), hit));
    EXPECT_FALSE(world->Raycast({0.0f, 0.0f, 0.0f}, forward, 0.0f, LayerMask::Everything(), hit));
}

TEST_F(QueryTest, LayerChangesCountAtOnce) {
    GameObject& target = Object("Target", {0.0f, 0.0f, 5.0f}, kCharacter);
    Box(target, {1.0f, 1.0f, 1.0f});
    RaycastHit hit;
    const LayerMask characters = LayerMask::FromNames(harness.GetRuntime().Project(), {"Character"});
    EXPECT_TRUE(world->Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f, characters, hit));
    // No step and no SyncTransforms follow, so the second cast must go by the layer the object has
    // at that moment, not by one noted when its collider was built.
    target.SetLayer(kObstacle);
    EXPECT_FALSE(world->Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f, characters, hit));
}

TEST_F(QueryTest, TriggersAndCollidersAroundTheOriginAreNotHit) {
    GameObject& finish = Object("Finish", {0.0f, 0.0f, 3.0f}, kObstacle);
    Box(finish, {4.0f, 4.0f, 1.0f}, true);
    GameObject& self = Object("Self", {0.0f, 0.0f, 0.0f}, kObstacle);
    // The capsule reaches 1 up and down from the origin, so the casts below, which start at y =
    // 0.5 on its axis, begin inside it. The trigger, from z = 2.5 to 3.5, lies across their way to
    // the wall.
    auto* body = self.AddComponent<CapsuleCollider>();
    body->height = 2.0f;
    GameObject& wall = Object("Wall", {0.0f, 0.0f, 8.0f}, kObstacle);
    Box(wall, {4.0f, 4.0f, 1.0f});
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, 20.0f, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.Object(), &wall);
    ASSERT_TRUE(
        world->SphereCast({0.0f, 0.5f, 0.0f}, 0.2f, {0.0f, 0.0f, 1.0f}, 20.0f, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.Object(), &wall) << "a probe cast from inside its own racer does not see the racer";
    // The distance is how far the sphere's centre travels: the wall's near face is at 8 - 0.5 =
    // 7.5, and the centre stops one radius short of it, at 7.3.
    EXPECT_NEAR(hit.distance, 7.5f - 0.2f, 1e-5f);
}

// A sphere of radius 0.25 cast 1 unit: it reaches a box whose near face is 1 unit ahead (touching at 0.75)
// and falls short of one whose near face is 2 units ahead (it would touch at 1.75).
TEST_F(QueryTest, SphereCastFindsABoxOneUnitAheadAndMissesOneTwoUnitsAhead) {
    constexpr float kRadius = 0.25f;
    constexpr float kLength = 1.0f;
    const LayerMask obstacles = LayerMask::FromLayers({kObstacle});
    RaycastHit hit;
    GameObject& box = Object("Box", {0.0f, 1.0f, 1.5f}, kObstacle);
    Box(box, {1.0f, 1.0f, 1.0f});
    ASSERT_TRUE(world->SphereCast({0.0f, 1.0f, 0.0f}, kRadius, {0.0f, 0.0f, 1.0f}, kLength, obstacles, hit));
    EXPECT_EQ(hit.Object(), &box);
    EXPECT_NEAR(hit.distance, 0.75f, 1e-6f);
    // The point is where the sphere touches the box, on its face at z = 1, not the sphere's
    // centre, which is at 0.75 by then. The normal points back towards the caster.
    EXPECT_NEAR(glm::distance(hit.point, glm::vec3(0.0f, 1.0f, 1.0f)), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0.0f, 0.0f, -1.0f)), 0.0f, 1e-6f);

    box.GetTransform().SetPosition({0.0f, 1.0f, 2.5f});
    world->SyncTransforms();
    EXPECT_FALSE(world->SphereCast({0.0f, 1.0f, 0.0f}, kRadius, {0.0f, 0.0f, 1.0f}, kLength, obstacles, hit));
    // 1.75 is the exact touching distance, 2.5 - 0.5 - 0.25, so this also holds that a contact at
    // the very end of the cast counts as a hit.
    EXPECT_TRUE(world->SphereCast({0.0f, 1.0f, 0.0f}, kRadius, {0.0f, 0.0f, 1.0f}, 1.75f, obstacles, hit))
        << "a longer cast gets there";
}

// Each object is a unit box (a unit-radius ball for bodies); after the move its near side faces the casts
// from 10 units off at 9.5 (ray) and 9.45 (sphere of 0.05).
struct MovedByCode {
    std::string name;
    bool isBody;
    // Read only when isBody is set; the collider rows leave it false.
    bool isKinematic;
    // The parent is moved instead of the object, so the collider changes its place in the world
    // without its own transform being set.
    bool isChildOfAMovedParent;
};

const MovedByCode kMovedByCode[] = {
    {"static collider", false, false, false},
    {"static collider under a parent", false, false, true},
    {"dynamic body", true, false, false},
    {"kinematic body", true, true, false},
};

TEST_F(QueryTest, ATransformMovedEarlierInTheStepIsHitByCastsInThatStep) {
    for (const MovedByCode& c : kMovedByCode) {
        SCOPED_TRACE(c.name);
        GameObject& holder = Object(c.name + " parent", {0.0f, 0.0f, 0.0f});
        GameObject& thing = harness.GetScene().CreateObject(c.name, &holder.GetTransform());
        thing.GetTransform().SetPosition({0.0f, 30.0f, 0.0f});
        if (c.isBody) {
            Sphere(thing, 0.5f);
            auto* body = thing.AddComponent<RigidBody>();
            body->useGravity = false;
            body->isKinematic = c.isKinematic;
        } else {
            Box(thing, {1.0f, 1.0f, 1.0f});
        }
        // Lets the world take in the object at its old place, 30 up, so that the probe's move is a
        // change to a known collider and not its first placement.
        Steps(2);
        auto* probe = thing.AddComponent<MoveThenProbe>();
        probe->aim = {5.0f, 3.0f, 7.0f};
        probe->destination = probe->aim;
        probe->target = c.isChildOfAMovedParent ? &holder.GetTransform() : &thing.GetTransform();
        // The parent has no turn or scale, so the child lands on the aim when the parent goes to
        // the aim less the child's local offset: (5, 3, 7) - (0, 30, 0) = (5, -27, 7).
        if (c.isChildOfAMovedParent)
            probe->destination -= thing.GetTransform().LocalPosition();
        Steps(1);
        // Checked first, so that a probe that was not called is told apart from a cast that
        // missed; both would leave isRayHit false.
        ASSERT_TRUE(probe->didRun);
        ASSERT_TRUE(probe->isRayHit);
        EXPECT_EQ(probe->rayHit.Object(), &thing);
        EXPECT_NEAR(probe->rayHit.distance, 9.5f, 1e-4f);
        ASSERT_TRUE(probe->isSphereHit);
        EXPECT_EQ(probe->sphereHit.Object(), &thing);
        EXPECT_NEAR(probe->sphereHit.distance, 9.45f, 1e-4f);
        // The cases share one aim and cast with every layer in the mask, so an object left over
        // from this case could be hit in the next one.
        harness.GetScene().DestroyImmediate(&holder);
    }
}

// Here the casts come from outside the step, straight after the transform is set, so the queries
// themselves must pick up the change.
TEST_F(QueryTest, ATeleportByTransformIsSeenWithoutSyncTransforms) {
    for (const MovedByCode& c : kMovedByCode) {
        SCOPED_TRACE(c.name);
        GameObject& holder = Object(c.name + " parent", {0.0f, 0.0f, 0.0f});
        GameObject& thing = harness.GetScene().CreateObject(c.name, &holder.GetTransform());
        thing.SetLayer(kObstacle);
        if (c.isBody) {
            Sphere(thing, 0.5f);
            auto* body = thing.AddComponent<RigidBody>();
            body->useGravity = false;
            body->isKinematic = c.isKinematic;
        } else {
            Box(thing, {1.0f, 1.0f, 1.0f});
        }
        Steps(3);
        const LayerMask obstacles = LayerMask::FromLayers({kObstacle});
        RaycastHit hit;
        ASSERT_TRUE(world->Raycast({-10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 20.0f, obstacles, hit));
        // Away along z: the old place must be empty at once, the new one filled.
        Transform& moved = c.isChildOfAMovedParent ? holder.GetTransform() : thing.GetTransform();
        moved.SetPosition({0.0f, 0.0f, 40.0f});
        EXPECT_FALSE(world->Raycast({-10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 20.0f, obstacles, hit));
        ASSERT_TRUE(world->Raycast({-10.0f, 0.0f, 40.0f}, {1.0f, 0.0f, 0.0f}, 20.0f, obstacles, hit));
        EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
        ASSERT_TRUE(
            world->SphereCast({-10.0f, 0.0f, 40.0f}, 0.05f, {1.0f, 0.0f, 0.0f}, 20.0f, obstacles, hit));
        EXPECT_NEAR(hit.distance, 9.45f, 1e-4f);
        // And a scale change reshapes it as soon.
        moved.SetLocalScale({2.0f, 2.0f, 2.0f});
        ASSERT_TRUE(world->Raycast({-10.0f, 0.0f, 40.0f}, {1.0f, 0.0f, 0.0f}, 20.0f, obstacles, hit));
        // Twice the scale makes the half-width 1 instead of 0.5, so the near side is at 10 - 1 =
        // 9. In the parent case the child sits on the parent's origin, so scaling the parent
        // leaves its centre where it was.
        EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
        harness.GetScene().DestroyImmediate(&holder);
    }
}

// Colliders of one size share one Bullet shape; any difference (a size, a capsule's axis) must give its own,
// and resizing one must not resize the others. Each collider sits on a row of its own, hit from above.
TEST_F(QueryTest, CollidersOfOneSizeShareAShapeAndNoOtherOne) {
    GameObject& a = Object("A", {0.0f, 0.0f, 0.0f});
    Box(a, {1.0f, 1.0f, 1.0f});
    GameObject& b = Object("B", {3.0f, 0.0f, 0.0f});
    Box(b, {1.0f, 1.0f, 1.0f});
    GameObject& taller = Object("Taller", {6.0f, 0.0f, 0.0f});
    Box(taller, {1.0f, 1.2f, 1.0f});
    GameObject& upright = Object("Upright", {9.0f, 0.0f, 0.0f});
    auto* up = upright.AddComponent<CapsuleCollider>();
    up->height = 3.0f;
    GameObject& lying = Object("Lying", {12.0f, 0.0f, 0.0f});
    auto* flat = lying.AddComponent<CapsuleCollider>();
    flat->height = 3.0f;
    flat->direction = CapsuleDirection::X;
    Steps(1);
    // Gives the height of the collider's top above its object's origin, by a ray from 10 units up:
    // a hit at 9.4 means 0.6. A miss gives -1, which no expected height equals.
    const auto topOf = [&](const GameObject& object) {
        RaycastHit hit;
        const glm::vec3 above = object.GetTransform().Position() + glm::vec3(0.0f, 10.0f, 0.0f);
        return world->Raycast(above, {0.0f, -1.0f, 0.0f}, 20.0f, LayerMask::Everything(), hit)
                   ? 10.0f - hit.distance
                   : -1.0f;
    };
    // Finds the Bullet object by its x alone, which is why the objects stand at different x. The
    // exact comparison holds because the positions are small whole numbers, which floats store
    // without rounding.
    const auto shapeOf = [&](const GameObject& object) {
        for (int i = 0; i < world->BulletWorld().getNumCollisionObjects(); ++i) {
            const btCollisionObject* bullet = world->BulletWorld().getCollisionObjectArray()[i];
            if (bullet->getWorldTransform().getOrigin().x() == object.GetTransform().Position().x)
                return bullet->getCollisionShape();
        }
        // The cast gives both returns of the lambda one type; a bare nullptr would not compile
        // here.
        return static_cast<const btCollisionShape*>(nullptr);
    };
    EXPECT_EQ(shapeOf(a), shapeOf(b)) << "one size, one shape";
    EXPECT_NE(shapeOf(a), shapeOf(taller));
    EXPECT_NE(shapeOf(upright), shapeOf(lying)) << "the axis is part of a capsule's shape";
    EXPECT_NEAR(topOf(taller), 0.6f, 1e-5f);
    EXPECT_NEAR(topOf(upright), 1.5f, 1e-5f);
    // Lying along x, the capsule's top is its radius, 0.5. Had it been given the upright one's
    // shape, its top would be at 3 / 2 = 1.5.
    EXPECT_NEAR(topOf(lying), 0.5f, 1e-5f);
    // Resized, A gets a shape of its own and B keeps its size, in queries and in Bullet's own contacts.
    a.GetComponent<BoxCollider>()->size = {1.0f, 2.0f, 1.0f};
    Steps(1);
    EXPECT_NE(shapeOf(a), shapeOf(b));
    EXPECT_NEAR(topOf(a), 1.0f, 1e-5f);
    EXPECT_NEAR(topOf(b), 0.5f, 1e-5f);
    btVector3 low;
    btVector3 high;
    // With the identity transform the bounds are the shape's own, around its origin. Had A's new
    // size been written into a shared shape, the top would read 1 here.
    shapeOf(b)->getAabb(btTransform::getIdentity(), low, high);
    EXPECT_NEAR(high.y(), 0.5f, 1e-5f) << "B's Bullet shape is as it was";
}

TEST_F(QueryTest, CastsSeeBodiesWhereTheStepLeftThem) {
    GameObject& ball = Object("Ball", {0.0f, 10.0f, 0.0f}, kCharacter);
    Sphere(ball, 0.5f);
    auto* body = ball.AddComponent<RigidBody>();
    body->useGravity = false;
    body->SetVelocity({0.0f, 0.0f, 25.0f});  // half a unit per step
    const LayerMask characters = LayerMask::FromLayers({kCharacter});
    for (int i = 1; i <= 20; ++i) {
        Steps(1);
        RaycastHit hit;
        // The ray is aimed by the transform, so transform and collider must agree. A collider one
        // step behind would be half a unit off in z, a whole radius, and the ray could at best
        // graze it instead of hitting at 4.5.
        const float z = ball.GetTransform().Position().z;
        ASSERT_TRUE(world->Raycast({5.0f, 10.0f, z}, {-1.0f, 0.0f, 0.0f}, 10.0f, characters, hit))
            << "step " << i;
        EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    }
}

TEST_F(QueryTest, ScaledAndRotatedCollidersAreHitWhereTheyAre) {
    GameObject& slab = Object("Slab", {0.0f, 0.0f, 0.0f}, kObstacle);
    slab.GetTransform().SetLocalScale({4.0f, 1.0f, 1.0f});
    slab.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // its long side now along z
    auto* box = &Box(slab, {1.0f, 1.0f, 1.0f});
    // In numbers: the centre moves 0.25 * 4 = 1 along local x and the half-length is 2, so local x
    // runs from -1 to 3. The 90 degree turn takes +x to -z, which puts the near end at z = 1, 9
    // from the ray's start.
    box->center = {0.25f, 0.0f, 0.0f};  // a unit towards -z after scale and turn: z from -3 to 1
    GameObject& pill = Object("Pill", {10.0f, 0.0f, 0.0f}, kObstacle);
    pill.GetTransform().SetLocalScale({2.0f, 3.0f, 1.0f});
    auto* capsule = pill.AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;  // 1.0 after the larger cross scale
    capsule->height = 2.0f;  // 6.0 along y
    RaycastHit hit;
    ASSERT_TRUE(
        world->Raycast({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, -1.0f}, 20.0f, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-5f);
    ASSERT_TRUE(
        world->Raycast({10.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-5f) << "the cap's top at y = 3";
    // At y = 2 the straight side ends and the cap begins (3 - 1), so the capsule still has its
    // full radius there. The side is at x = 11, 2 from the start; with the smaller cross scale it
    // would be 2.5.
    ASSERT_TRUE(
        world->Raycast({13.0f, 2.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 20.0f, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-5f) << "the side at radius 1";
}

TEST_F(QueryTest, AFanOfRaysIsCutByTheNearestObstacleOfEachRay) {
    // The vision cone's case: 120 rays of length 50 from one point, a wall across half of them.
    GameObject& wall = Object("Wall", {5.0f, 1.0f, 10.0f}, kObstacle);
    Box(wall, {10.0f, 4.0f, 1.0f});  // covers x from 0 to 10 at z = 9.5
    int cut = 0;
    int open = 0;
    for (int i = 0; i < 120; ++i) {
        // Spreads the rays evenly from -60 to 60 degrees, both ends included. With an even count
        // none points straight ahead, at the wall's edge at x = 0, where rounding could decide the
        // result; the nearest are about half a degree off.
        const float angle = glm::radians(static_cast<float>(i) / 119.0f * 120.0f - 60.0f);
        const glm::vec3 direction{std::sin(angle), 0.0f, std::cos(angle)};
        RaycastHit hit;
        const bool isHit =
            world->Raycast({0.0f, 1.0f, 0.0f}, direction, 50.0f, LayerMask::FromLayers({kObstacle}), hit);
        // The ray's x where it reaches the near face must lie within the wall. A ray outside
        // either edge there only goes further out, so the side faces do not matter. The z part is
        // at least cos 60 = 0.5, so the division holds.
        const bool shouldHit = direction.x >= 0.0f && direction.x / direction.z * 9.5f <= 10.0f;
        ASSERT_EQ(isHit, shouldHit) << "ray " << i;
        if (isHit) {
            ++cut;
            EXPECT_NEAR(hit.distance, 9.5f / direction.z, 1e-4f) << "ray " << i;
        } else {
            ++open;
        }
    }
    // Guards against a fan that tests one outcome only. The wall's far edge is at about 46.5
    // degrees, so 46 rays are cut and 74 stay open.
    EXPECT_GT(cut, 20);
    EXPECT_GT(open, 20);
}

TEST_F(QueryTest, NewCollidersAreSeenAtOnceAndRemovedOnesAtOnceGone) {
    RaycastHit hit;
    GameObject& post = Object("Post", {0.0f, 0.0f, 3.0f});
    auto& box = Box(post, {1.0f, 1.0f, 1.0f});
    EXPECT_TRUE(world->Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f, LayerMask::Everything(), hit));
    box.SetEnabled(false);
    EXPECT_FALSE(world->Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f, LayerMask::Everything(), hit));
    // Enabled again so that the destruction takes away a live collider; were it still disabled,
    // the ray below would miss in any case.
    box.SetEnabled(true);
    harness.GetScene().DestroyImmediate(&post);
    EXPECT_FALSE(world->Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f, LayerMask::Everything(), hit));
    EXPECT_EQ(world->CollisionObjectCount(), 0);
}

TEST_F(QueryTest, ClearingTheSceneLeavesACleanWorld) {
    Ground();
    GameObject& finish = Object("Finish", {0.0f, 1.0f, 0.0f});
    Box(finish, {2.0f, 2.0f, 2.0f}, true);
    GameObject& racer = Object("Racer", {0.0f, 0.0f, 0.0f}, kCharacter);
    Racer(racer);
    Steps(3);
    EXPECT_EQ(world->TriggerContactCount(), 1)
        << "the racer in the finish box (the static ground reports none)";
    // The reload is only requested here and carried out as the runtime advances, hence the step
    // before the counts are read. The references taken above are not used after it.
    harness.GetRuntime().RequestSceneReload();
    Steps(1);
    EXPECT_EQ(world->CollisionObjectCount(), 0);
    EXPECT_EQ(world->TriggerContactCount(), 0);
    // Bullet keeps contact manifolds for pairs such as the racer and the ground, so they too must
    // be gone, not only the objects.
    EXPECT_EQ(world->BulletWorld().getDispatcher()->getNumManifolds(), 0);
    GameObject& again = Object("Again", {0.0f, 5.0f, 0.0f});
    Sphere(again, 0.5f);
    again.AddComponent<RigidBody>();
    Steps(10);
    EXPECT_LT(again.GetTransform().Position().y, 5.0f) << "and a working one";
}

TEST(LayerMaskTest, BuiltFromNumbersAndNames) {
    Harness harness;
    LogCapture log;
    const ProjectSettings& project = harness.GetRuntime().Project();
    EXPECT_EQ(LayerMask::FromNames(project, {"Character", "Ground"}).Bits(), (1u << 10) | (1u << 12));
    EXPECT_EQ(LayerMask::FromNames({"Obstacle"}).Bits(), 1u << 11) << "through the running game's settings";
    // The lowest and the highest layer, the two ends of the 32-bit mask.
    EXPECT_EQ(LayerMask::FromLayers({0, 31}).Bits(), 1u | (1u << 31));
    EXPECT_TRUE(log.Errors().empty());
    // A name the project does not define is logged and adds no bit, while the rest of the list
    // still counts: Water is layer 4.
    EXPECT_EQ(LayerMask::FromNames(project, {"Nowhere", "Water"}).Bits(), 1u << 4);
    // Numbers outside 0 to 31 must be dropped before the shift, since shifting a 32-bit value by
    // 32 or by -1 is undefined in C++. Layer 3 after them is still taken.
    EXPECT_EQ(LayerMask::FromLayers({32, -1, 3}).Bits(), 1u << 3);
    // The whole list is compared, so each bad entry must give one message, in the order met, and
    // the good ones none.
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"Layer 'Nowhere' is not defined in the project settings",
                                        "Layer 32 is outside 0 to 31; left out of the mask",
                                        "Layer -1 is outside 0 to 31; left out of the mask"}));
    EXPECT_TRUE(LayerMask::FromLayers({5}).Contains(5));
    EXPECT_FALSE(LayerMask::FromLayers({5}).Contains(4));
    EXPECT_TRUE(LayerMask().IsEmpty());
}

}  // namespace
}  // namespace engine::testing
