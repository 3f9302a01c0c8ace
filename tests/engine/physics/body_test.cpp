// Bodies in the real Bullet world: moves into walls, knock-back, constraints, bodies added and removed at
// run time, kinematic pushers and determinism.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

// Checks how rigid bodies and colliders turn requested moves, forces and field changes into poses,
// velocities and query results. A typical test places objects through the fixture's helpers, sets
// component fields, requests a move or a push, advances with Steps and then reads the transform,
// the body or a raycast. One fixed step is 0.02 s, so expected values are worked out by hand from
// step counts. googletest builds a new fixture for each test, so no bodies carry over between
// them. The determinism check at the end does without the fixture, because it needs two separate
// worlds to compare.
class BodyTest : public PhysicsFixture {};

TEST_F(BodyTest, RacerMovedIntoAWallStopsAtIt) {
    Ground();
    GameObject& wall = Object("Wall", {0.0f, 1.0f, 3.0f}, kObstacle);
    Box(wall, {6.0f, 2.0f, 0.2f});  // its near face at z = 2.9
    GameObject& racer = Object("Racer", {0.0f, 0.0f, 0.0f}, kCharacter);
    Racer(racer);
    // The request goes on at 0.02 m per step whether or not the racer gets anywhere, so the wall
    // has to stop it again in each later step.
    racer.AddComponent<StepMover>()->stepOffset = {0.0f, 0.0f, 0.02f};

    Steps(100);  // 2 m of requested travel: not there yet
    EXPECT_NEAR(racer.GetTransform().Position().z, 2.0f, 0.01f);
    Steps(150);  // another 3 m requested, only 0.55 m free
    const float stopped = racer.GetTransform().Position().z;
    EXPECT_NEAR(stopped, 2.9f - 0.35f, 0.01f);
    Steps(50);
    EXPECT_NEAR(racer.GetTransform().Position().z, stopped, 1e-3f)
        << "it keeps pressing but does not creep in";
    EXPECT_NEAR(racer.GetTransform().Position().y, 0.0f, 0.02f) << "it stands on the ground all along";
    EXPECT_NEAR(racer.GetComponent<RigidBody>()->Velocity().z, 0.0f, 1e-3f) << "no rebound is stored up";
}

// Contact comes after about 40 steps, since 0.55 m of free depth is used up at 0.014 m per step.
// The other 110 or so steps press into the wall, and a solver that dropped the whole blocked move
// would leave x near 0.55 instead of 2.1.
TEST_F(BodyTest, RacerMovedAslantIntoAWallSlidesAlongIt) {
    Ground();
    GameObject& wall = Object("Wall", {0.0f, 1.0f, 1.0f}, kObstacle);
    Box(wall, {20.0f, 2.0f, 0.2f});  // near face at z = 0.9
    GameObject& racer = Object("Racer", {0.0f, 0.0f, 0.0f}, kCharacter);
    Racer(racer);
    racer.AddComponent<StepMover>()->stepOffset = {0.014f, 0.0f, 0.014f};
    Steps(150);
    const glm::vec3 position = racer.GetTransform().Position();
    EXPECT_NEAR(position.z, 0.9f - 0.35f, 0.01f);
    EXPECT_NEAR(position.x, 150 * 0.014f, 0.05f) << "the part of the move along the wall is kept";
}

TEST_F(BodyTest, MovePositionWithoutAWallTravelsExactly) {
    Ground();
    GameObject& racer = Object("Racer", {1.0f, 0.0f, 0.0f}, kCharacter);
    RigidBody& body = Racer(racer);
    Steps(5);
    // Both targets are given before a single step, so that one step has to cover the whole 0.75 m
    // and the quarter turn.
    body.MovePosition({1.0f, 0.0f, 0.75f});
    body.MoveRotation(QuaternionFromEuler({0.0f, 90.0f, 0.0f}));
    Steps(1);
    EXPECT_NEAR(racer.GetTransform().Position().z, 0.75f, 1e-4f);
    EXPECT_NEAR(racer.GetTransform().EulerAngles().y, 90.0f, 1e-2f)
        << "rotation moves ignore the frozen rotation";
    // Were the move turned into real velocity, 0.75 m in 0.02 s would leave the body flying on at
    // 37.5 m/s.
    EXPECT_NEAR(body.Velocity().z, 0.0f, 1e-4f) << "a move leaves no velocity behind";
}

// One parameter set of the push tests. The cases are brace-initialised, so the order of the fields
// matters: mass first, then drag.
struct Knockback {
    float mass;
    float drag;
};

// An impulse gives a velocity of J / m; drag divides it by (1 + drag * step) each step, so the body coasts
// (J / m / drag) * (1 - (1 + drag * step)^-n) in n steps.
TEST_F(BodyTest, ImpulseOfOnePointFivePushesByMassAndDrag) {
    const Knockback cases[] = {{1.0f, 1.0f}, {2.0f, 1.0f}, {1.0f, 3.0f}, {0.5f, 2.0f}};
    std::vector<float> distances;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The bodies sit 10 m apart in z and are pushed along x, so they cannot touch and disturb
        // each other's distance.
        GameObject& object = Object("Body" + std::to_string(i), {0.0f, 0.0f, 10.0f * static_cast<float>(i)});
        Sphere(object, 0.35f);
        auto* body = object.AddComponent<RigidBody>();
        body->mass = cases[i].mass;
        body->drag = cases[i].drag;
        body->useGravity = false;
        // Mass has to be set before this call: the resulting speed is checked before any step
        // runs, so it is worked out from the mass the body has now.
        body->AddForce({1.5f, 0.0f, 0.0f}, ForceMode::Impulse);
        EXPECT_NEAR(body->Velocity().x, 1.5f / cases[i].mass, 1e-5f) << "an impulse acts at once";
    }
    constexpr int kSteps = 150;
    Steps(kSteps);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Knockback& c = cases[i];
        const float decay = std::pow(1.0f + c.drag * Time::kFixedDeltaTime, -static_cast<float>(kSteps));
        // This is the sum of the geometric series of per-step travel, with drag applied before the
        // position advances. For mass 1 and drag 1, 1.02^-150 is about 0.051, so the body coasts
        // 1.5 * 0.949 = 1.42 m.
        const float expected = 1.5f / c.mass / c.drag * (1.0f - decay);
        const float travelled =
            harness.GetScene().Find("Body" + std::to_string(i))->GetTransform().Position().x;
        // The tolerance is relative, 0.2 percent of the distance, so that short and long coasts
        // are held to the same accuracy.
        EXPECT_NEAR(travelled, expected, expected * 2e-3f) << "mass " << c.mass << " drag " << c.drag;
    }
}

// Friction has no simple closed form here together with drag, so the test compares the racers with
// each other rather than with computed distances.
TEST_F(BodyTest, KnockbackOnTheGroundIsShorterForHeavierAndDraggierRacers) {
    Ground();
    const Knockback cases[] = {{1.0f, 0.0f}, {2.0f, 0.0f}, {1.0f, 2.0f}};
    std::vector<RigidBody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        GameObject& racer =
            Object("Racer" + std::to_string(i), {0.0f, 0.0f, 3.0f * static_cast<float>(i)}, kCharacter);
        bodies.push_back(&Racer(racer, cases[i].mass, cases[i].drag));
    }
    // Lets the racers settle on the ground first, so that the push meets steady contact and
    // friction.
    Steps(20);
    for (RigidBody* body : bodies)
        body->AddForce({1.5f, 0.0f, 0.0f}, ForceMode::Impulse);
    Steps(150);
    const float light = bodies[0]->Position().x;
    EXPECT_GT(light, 0.05f);
    // Twice the mass halves the starting speed, from 1.5 to 0.75 m/s. Sliding friction stops a
    // body in a distance that grows with the square of its speed, so about a quarter of the light
    // racer's travel is expected and 0.6 leaves ample room.
    EXPECT_LT(bodies[1]->Position().x, light * 0.6f);
    EXPECT_LT(bodies[2]->Position().x, light);
    for (RigidBody* body : bodies)
        EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-3f) << "friction stops it in the end";
}

TEST_F(BodyTest, ForceModesScaleByMassAndStepAsTheyShould) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // for 2 units of push on a body of mass 4, after one step
    };
    // With a 0.02 s step the expected speeds are 0.01, 0.04, 0.5 and 2 m/s. They lie far enough
    // apart that a mode mistaken for another cannot pass the 1e-5 tolerance.
    const Case cases[] = {{ForceMode::Force, 2.0f / 4.0f * Time::kFixedDeltaTime},
                          {ForceMode::Acceleration, 2.0f * Time::kFixedDeltaTime},
                          {ForceMode::Impulse, 2.0f / 4.0f},
                          {ForceMode::VelocityChange, 2.0f}};
    std::vector<RigidBody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        GameObject& object = Object("Body" + std::to_string(i), {0.0f, 0.0f, 5.0f * static_cast<float>(i)});
        Sphere(object, 0.5f);
        auto* body = object.AddComponent<RigidBody>();
        body->mass = 4.0f;
        body->useGravity = false;
        bodies.push_back(body);
    }
    Steps(1);
    for (size_t i = 0; i < std::size(cases); ++i)
        bodies[i]->AddForce({2.0f, 0.0f, 0.0f}, cases[i].mode);
    // Force and Acceleration act over a step, so the speeds can only be compared once one has run.
    // Exactly one is needed: a second would add nothing to them if the push is cleared, but would
    // hide a push that is applied late.
    Steps(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NEAR(bodies[i]->Velocity().x, cases[i].expectedSpeed, 1e-5f)
            << "mode " << static_cast<int>(cases[i].mode);
    }
}

TEST_F(BodyTest, FrozenRotationStaysFrozenUnderImpulses) {
    // The free body is the control: it proves that the same blows do turn a box whose rotation is
    // not frozen.
    const RigidBodyConstraints cases[] = {
        RigidBodyConstraints::None, RigidBodyConstraints::FreezeRotation,
        RigidBodyConstraints::FreezeRotationX | RigidBodyConstraints::FreezeRotationZ};
    std::vector<RigidBody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        GameObject& object = Object("Body" + std::to_string(i), {10.0f * static_cast<float>(i), 0.0f, 0.0f});
        Box(object, {0.5f, 2.0f, 0.5f});
        auto* body = object.AddComponent<RigidBody>();
        body->useGravity = false;
        body->constraints = cases[i];
        bodies.push_back(body);
    }
    Steps(1);
    for (RigidBody* body : bodies) {
        // Off-centre blows: at the top towards +z, and at the side towards +z, to tip and to spin it.
        body->AddForceAtPosition({0.0f, 0.0f, 1.5f}, body->Position() + glm::vec3(0.0f, 1.0f, 0.0f),
                                 ForceMode::Impulse);
        // The top blow has a lever arm of 1 m and turns the box about x; this one has an arm of
        // 0.25 m along x and turns it about y. The body frozen about x and z can therefore answer
        // only to this second blow.
        body->AddForceAtPosition({0.0f, 0.0f, 1.5f}, body->Position() + glm::vec3(0.25f, 0.0f, 0.0f),
                                 ForceMode::Impulse);
    }
    Steps(30);
    const auto up = [](RigidBody* body) { return body->GetTransform().Up(); };
    // An up vector with y below 0.99 means a tilt of more than about 8 degrees.
    EXPECT_LT(up(bodies[0]).y, 0.99f) << "free, the blows tip it over";
    const glm::quat frozen = bodies[1]->GetTransform().Rotation();
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(frozen, glm::quat(1.0f, 0.0f, 0.0f, 0.0f))), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::length(bodies[1]->AngularVelocity()), 0.0f, 1e-6f);
    EXPECT_NEAR(up(bodies[2]).y, 1.0f, 1e-5f) << "frozen about x and z it stays upright";
    EXPECT_GT(std::abs(bodies[2]->AngularVelocity().y), 0.1f) << "but still spins about y";
    for (RigidBody* body : bodies) {
        // Two impulses of 1.5 on the default mass add up to 3 m/s, and freezing rotation must not
        // take any of that away.
        EXPECT_NEAR(body->Velocity().z, 3.0f, 1e-4f) << "the blows still push it";
    }
}

TEST_F(BodyTest, FrozenPositionHoldsThatAxis) {
    GameObject& object = Object("Body", {0.0f, 2.0f, 0.0f});
    Sphere(object, 0.5f);
    auto* body = object.AddComponent<RigidBody>();
    body->constraints = RigidBodyConstraints::FreezePositionY;
    // The push has a part along the frozen axis and one along a free axis. The y part must vanish,
    // while x travels 1 m/s * 50 * 0.02 s = 1 m.
    body->AddForce({1.0f, 5.0f, 0.0f}, ForceMode::VelocityChange);
    Steps(50);
    EXPECT_FLOAT_EQ(object.GetTransform().Position().y, 2.0f) << "neither the push nor gravity moves it in y";
    EXPECT_NEAR(object.GetTransform().Position().x, 1.0f, 1e-3f);
}

TEST_F(BodyTest, BodyAddedAtRunTimeTakesTheObjectsCollidersAlong) {
    Ground();
    GameObject& crate = Object("Crate", {0.0f, 3.0f, 0.0f}, kObstacle);
    Box(crate, {1.0f, 1.0f, 1.0f});
    Steps(10);
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, 3.0f) << "a collider alone is static";

    auto* body = crate.AddComponent<RigidBody>();
    body->constraints = RigidBodyConstraints::FreezeRotation;
    EXPECT_EQ(crate.GetComponent<BoxCollider>()->AttachedBody(), body);
    // A free fall of 2.5 m takes about 0.71 s, or 36 steps, which leaves the rest of the 100 for
    // coming to rest.
    Steps(100);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f) << "it fell and came to rest on the ground";
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f,
                               LayerMask::FromLayers({kObstacle}), hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 0.02f) << "its collider came along";
    // The ground and the crate make two. A third would mean that the crate's former static object
    // stayed in the world beside its new body.
    EXPECT_EQ(world->CollisionObjectCount(), 2);
}

TEST_F(BodyTest, BodyDestroyedAfterADelayLeavesTheCollidersStatic) {
    Ground();
    GameObject& crate = Object("Crate", {0.0f, 0.5f, 0.0f}, kObstacle);
    Box(crate, {1.0f, 1.0f, 1.0f});
    auto* body = crate.AddComponent<RigidBody>();
    body->constraints = RigidBodyConstraints::FreezeRotation;
    body->useGravity = false;
    body->SetVelocity({1.0f, 0.0f, 0.0f});
    // The delay of 0.5 s is 25 steps. At 1 m/s the crate has gone about 0.2 m at the first check
    // after 10 steps, and about 0.5 m when the body goes.
    harness.GetScene().Destroy(body, 0.5f);
    Steps(10);
    EXPECT_TRUE(body->IsAlive()) << "not before its time";
    EXPECT_GT(crate.GetTransform().Position().x, 0.1f);
    Steps(30);
    // Asks the object for its component instead of using `body`, which must not be followed once
    // the destruction has taken place.
    EXPECT_FALSE(crate.GetComponent<RigidBody>());
    const float left = crate.GetTransform().Position().x;
    EXPECT_NEAR(left, 0.5f, 0.05f);
    Steps(30);
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().x, left) << "it stays where it was left";
    EXPECT_EQ(crate.GetComponent<BoxCollider>()->AttachedBody(), nullptr);
    RaycastHit hit;
    // The ray goes down at the place where the crate was left, so it also proves that the static
    // collider stands there and not where the crate began.
    ASSERT_TRUE(world->Raycast({left, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f,
                               LayerMask::FromLayers({kObstacle}), hit));
    EXPECT_EQ(hit.Object(), &crate);

    // A fresh body, as a pushable gets when pushed again: it starts from rest.
    auto* again = crate.AddComponent<RigidBody>();
    again->useGravity = false;
    again->MovePosition(glm::vec3(left, 0.5f, 0.4f));
    Steps(1);
    EXPECT_NEAR(crate.GetTransform().Position().z, 0.4f, 1e-4f);
    EXPECT_NEAR(glm::length(again->Velocity()), 0.0f, 1e-5f);
}

TEST_F(BodyTest, KinematicBodyFollowsItsMovesAndPushesDynamicBodies) {
    GameObject& pusher = Object("Pusher", {0.0f, 0.0f, 0.0f});
    Box(pusher, {1.0f, 1.0f, 1.0f});
    auto* kinematic = pusher.AddComponent<RigidBody>();
    kinematic->isKinematic = true;
    pusher.AddComponent<StepMover>()->stepOffset = {0.04f, 0.0f, 0.0f};
    GameObject& ball = Object("Ball", {2.0f, 0.0f, 0.0f});
    Sphere(ball, 0.5f);
    ball.AddComponent<RigidBody>()->useGravity = false;
    GameObject& wall = Object("Wall", {-1.5f, 0.0f, 0.0f});
    Box(wall, {0.2f, 4.0f, 4.0f});  // behind the pusher: a kinematic body goes through everything static

    Steps(50);
    // 50 steps of 0.04 m make 2 m, and 0.04 m per 0.02 s is the 2 m/s expected below.
    EXPECT_NEAR(pusher.GetTransform().Position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(kinematic->Velocity().x, 2.0f, 1e-3f) << "a kinematic body's velocity follows its moves";
    // The pusher's front face ends at 2.0 + 0.5 = 2.5, so a ball of radius 0.5 must have its
    // centre near 3.0 or beyond; the bound allows a little overlap.
    EXPECT_GT(ball.GetTransform().Position().x, 2.9f) << "the ball was pushed ahead";
}

TEST_F(BodyTest, StaticCollidersFollowTheirTransform) {
    GameObject& gate = Object("Gate", {0.0f, 0.0f, 5.0f}, kObstacle);
    Box(gate, {2.0f, 2.0f, 1.0f});
    const LayerMask mask = LayerMask::FromLayers({kObstacle});
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 20.0f, mask, hit));
    // The ray starts at the origin and meets the near face: centre 5 minus half the depth, 0.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    gate.GetTransform().SetPosition({0.0f, 0.0f, 8.0f});
    Steps(1);
    ASSERT_TRUE(world->Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 20.0f, mask, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-5f);
    // Between steps too; SyncTransforms is no longer needed, and still does no harm.
    gate.GetTransform().SetPosition({0.0f, 0.0f, 3.0f});
    // Doubling the z scale makes the gate 2 m deep, so its near face is at 3 - 1 = 2. A move
    // without the new scale would give 2.5.
    gate.GetTransform().SetLocalScale({1.0f, 1.0f, 2.0f});
    world->SyncTransforms();
    ASSERT_TRUE(world->Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 20.0f, mask, hit));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-5f) << "moved and scaled";
}

TEST_F(BodyTest, MovingAStaticColliderWakesTheBodiesOnIt) {
    GameObject& shelf = Object("Shelf", {0.0f, 2.0f, 0.0f});
    Box(shelf, {2.0f, 0.2f, 2.0f});
    // The crate starts exactly on the shelf, whose top is at 2.1, so it has no drop to recover
    // from before it can fall asleep.
    GameObject& crate = Object("Crate", {0.0f, 2.6f, 0.0f});
    Box(crate, {1.0f, 1.0f, 1.0f});
    auto* body = crate.AddComponent<RigidBody>();
    Steps(200);
    // Has to hold for the rest to mean anything: a body that is still awake would fall after the
    // shelf without being woken.
    ASSERT_TRUE(body->IsSleeping()) << "at rest long enough to sleep";
    const float resting = crate.GetTransform().Position().y;
    shelf.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    Steps(60);
    // The shelf's top is now at 0.1, so the crate has 2 m to fall, about 32 of the 60 steps. A
    // crate left asleep would hang at its old height.
    EXPECT_LT(crate.GetTransform().Position().y, resting - 1.0f) << "it falls after the shelf";
}

TEST_F(BodyTest, BodyTeleportedByItsTransformGoesThere) {
    GameObject& racer = Object("Racer", {0.0f, 5.0f, 0.0f}, kCharacter);
    RigidBody& body = Racer(racer);
    Steps(10);
    EXPECT_LT(racer.GetTransform().Position().y, 5.0f);
    racer.GetTransform().SetPosition({3.0f, 10.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(racer.GetTransform().Position().x, 3.0f, 1e-5f);
    // Even if the speed of the fall is kept, one more step of it takes off only about 0.04 m.
    EXPECT_GT(racer.GetTransform().Position().y, 9.9f);
    EXPECT_NEAR(body.Position().x, 3.0f, 1e-5f);
}

TEST_F(BodyTest, SetPositionAndRotationTeleportAtOnceKeepingTheVelocity) {
    GameObject& object = Object("Body", {0.0f, 0.0f, 0.0f});
    Sphere(object, 0.5f);
    RigidBody& body = *object.AddComponent<RigidBody>();
    body.useGravity = false;
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    // Carries the body to x = 0.1 first, so that the teleport back to x = 0 can be told from one
    // that never happened.
    Steps(5);
    body.SetPosition({0.0f, 4.0f, 0.0f});
    body.SetRotation(QuaternionFromEuler({0.0f, 45.0f, 0.0f}));
    EXPECT_EQ(body.Position(), glm::vec3(0.0f, 4.0f, 0.0f)) << "read back before any step";
    EXPECT_NEAR(EulerFromQuaternion(body.Rotation()).y, 45.0f, 1e-3f);
    RaycastHit hit;
    EXPECT_TRUE(
        world->Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, LayerMask::Everything(), hit));
    // The ray comes from above and meets the top of the sphere, 4 + 0.5, although no step has run
    // since the teleport.
    EXPECT_NEAR(hit.point.y, 4.5f, 1e-5f) << "queries see it there too";
    Steps(1);
    // One step at the kept 1 m/s, counted from the new x of 0: 0.02 m.
    EXPECT_NEAR(object.GetTransform().Position().x, 0.02f, 1e-5f);
    EXPECT_FLOAT_EQ(body.Velocity().x, 1.0f);
}

TEST_F(BodyTest, FieldsChangedAtRunTimeApplyAtTheNextStep) {
    GameObject& object = Object("Body", {0.0f, 10.0f, 0.0f});
    Sphere(object, 0.5f);
    auto* body = object.AddComponent<RigidBody>();
    body->useGravity = false;
    Steps(10);
    EXPECT_FLOAT_EQ(object.GetTransform().Position().y, 10.0f);
    body->useGravity = true;
    Steps(10);
    // Ten steps of gravity give about -1.96 m/s, so the bound shows that nearly all of them
    // counted.
    EXPECT_LT(body->Velocity().y, -1.5f);
    body->isKinematic = true;
    // This step lets the change take effect before the height to hold is read.
    Steps(1);
    const float held = object.GetTransform().Position().y;
    Steps(10);
    EXPECT_FLOAT_EQ(object.GetTransform().Position().y, held) << "a kinematic body does not fall";
    body->isKinematic = false;
    Steps(1);
    // Only one step's worth, -0.196 m/s: the speed from before the kinematic phase must not come
    // back.
    EXPECT_NEAR(body->Velocity().y, -9.81f * Time::kFixedDeltaTime, 1e-4f) << "it falls again, from rest";
}

TEST_F(BodyTest, ChildObjectsWritePosesThroughTheirParents) {
    GameObject& level = Object("Level", {10.0f, 0.0f, 0.0f});
    level.GetTransform().SetRotation(QuaternionFromEuler({0.0f, 90.0f, 0.0f}));
    level.GetTransform().SetLocalScale(glm::vec3(2.0f));
    GameObject& racer = harness.GetScene().CreateObject("Racer", &level.GetTransform());
    // The parent doubles this offset and its quarter turn about y takes local z to world x, so the
    // racer stands at 10 + 2 = 12 in x.
    racer.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    RigidBody& body = Racer(racer);
    body.useGravity = false;
    Steps(1);
    EXPECT_NEAR(glm::distance(racer.GetTransform().Position(), glm::vec3(12.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
    body.MovePosition({12.0f, 0.0f, 1.0f});
    Steps(1);
    EXPECT_NEAR(glm::distance(racer.GetTransform().Position(), glm::vec3(12.0f, 0.0f, 1.0f)), 0.0f, 1e-5f);
    // Going back through the parent, the world offset (2, 0, 1) turns into (-1, 0, 2) and is
    // halved by the scale to (-0.5, 0, 1).
    EXPECT_NEAR(glm::distance(racer.GetTransform().LocalPosition(), glm::vec3(-0.5f, 0.0f, 1.0f)), 0.0f,
                1e-5f);
    const glm::vec3 before = racer.GetTransform().Position();
    // No move is asked for here, so a rounding error in the change between world and local poses
    // would add up over the 20 steps and show.
    Steps(20);
    EXPECT_NEAR(glm::distance(racer.GetTransform().Position(), before), 0.0f, 1e-6f)
        << "no drift from round trips";
}

// Two bodies under a moving body, one written before their parent and one after it in the same step: each
// lands where its own move sent it, whatever its parent did in that write-back.
TEST_F(BodyTest, BodiesUnderAMovingBodyLandWhereTheyWereSentOnEitherSideOfItsWrite) {
    GameObject& platform = Object("Platform", {5.0f, 0.0f, 0.0f});
    platform.GetTransform().SetRotation(QuaternionFromEuler({0.0f, 90.0f, 0.0f}));
    platform.GetTransform().SetLocalScale(glm::vec3(2.0f));
    GameObject& before = harness.GetScene().CreateObject("Before", &platform.GetTransform());
    before.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    GameObject& after = harness.GetScene().CreateObject("After", &platform.GetTransform());
    after.GetTransform().SetLocalPosition({0.0f, 0.0f, -1.0f});
    // Bodies are written in the order they came: the first child, the platform, the second child.
    struct Mover {
        GameObject* object;
        glm::vec3 stepOffset;
    };
    // The bodies are added in this order, which puts the platform's write between its children's.
    // After one step the first child must be at (7.05, 0, 0); carried along by the platform's
    // later write it would be 0.1 off in z.
    const Mover movers[] = {{&before, {0.05f, 0.0f, 0.0f}},
                            {&platform, {0.0f, 0.0f, 0.1f}},
                            {&after, {0.0f, 0.03f, -0.05f}}};
    std::vector<glm::vec3> starts;
    for (const Mover& mover : movers) {
        Sphere(*mover.object, 0.3f);
        mover.object->AddComponent<RigidBody>()->isKinematic = true;
        mover.object->AddComponent<StepMover>()->stepOffset = mover.stepOffset;
        starts.push_back(mover.object->GetTransform().Position());
    }
    // Checks after each step rather than at the end, so a failure names the step at which a child
    // first left its path.
    for (int32_t step = 1; step <= 5; ++step) {
        Steps(1);
        for (size_t i = 0; i < std::size(movers); ++i) {
            const glm::vec3 expected = starts[i] + static_cast<float>(step) * movers[i].stepOffset;
            EXPECT_NEAR(glm::distance(movers[i].object->GetTransform().Position(), expected), 0.0f, 1e-4f)
                << movers[i].object->Name() << " after step " << step;
        }
    }
}

TEST_F(BodyTest, WithoutAWorldMovesSetTheTransformAndOneErrorLineSaysWhy) {
    Harness bare;
    // Has to exist before the components are added, since their complaints are what it is to
    // catch.
    LogCapture log;
    GameObject& object = bare.GetScene().CreateObject("Lonely");
    object.AddComponent<SphereCollider>();
    auto* body = object.AddComponent<RigidBody>();
    // Switching the object off and on gives both components a second occasion to complain; the
    // exact list below allows one line from each.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "SphereCollider on 'Lonely' has no PhysicsWorld to join; add one to the runtime",
                  "RigidBody on 'Lonely' has no PhysicsWorld to join; add one to the runtime"}));
    // No step follows, so the pose must reach the transform within the call. The impulse further
    // down has no world to act in, and the velocity stays zero.
    body->MovePosition({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(object.GetTransform().Position(), glm::vec3(1.0f, 2.0f, 3.0f));
    body->AddForce({1.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
}

TEST_F(BodyTest, ACollidersOnAChildOfABodyStaysStaticAndOneLineSaysSo) {
    LogCapture log;
    GameObject& racer = Object("Racer", {0.0f, 0.0f, 0.0f});
    Racer(racer).useGravity = false;
    GameObject& child = harness.GetScene().CreateObject("Trigger", &racer.GetTransform());
    Sphere(child, 0.6f, true);
    // Several steps run so that a message repeated per step would make the list longer than the
    // single line expected.
    Steps(3);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"SphereCollider on 'Racer/Trigger' is static: it is not on the "
                                        "object of the RigidBody of 'Racer', and a body takes only its "
                                        "own object's colliders"}));
    EXPECT_EQ(child.GetComponent<SphereCollider>()->AttachedBody(), nullptr);
}

TEST_F(BodyTest, ASecondBodyOnOneObjectIsRefused) {
    LogCapture log;
    GameObject& object = Object("Twice", {0.0f, 0.0f, 0.0f});
    Sphere(object, 0.5f);
    object.AddComponent<RigidBody>();
    object.AddComponent<RigidBody>();
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"'Twice' has a second RigidBody; it is ignored"}));
    Steps(1);
    // One object for the sphere with its first body; the refused second body must not add another
    // to the world.
    EXPECT_EQ(world->CollisionObjectCount(), 1);
}

// Boxes tumbling onto each other and a racer running among them: two runs must agree to the bit.
std::vector<glm::vec3> RunPile() {
    // Each call builds its own runtime and world and drops them on return, so nothing of the first
    // run can reach the second. Only positions are returned, by value, because the object pointers
    // end with the harness.
    Harness harness;
    harness.GetRuntime().SetHeadlessDelta(Time::kFixedDeltaTime);
    auto& world = harness.GetRuntime().AddSystem<PhysicsWorld>();
    GameObject& ground = harness.GetScene().CreateObject("Ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>()->size = {20.0f, 1.0f, 20.0f};
    std::vector<GameObject*> objects;
    for (int i = 0; i < 12; ++i) {
        GameObject& box = harness.GetScene().CreateObject("Box");
        // The offsets repeat every three boxes in x and every two in z, so the stack is uneven and
        // topples. Box 4, for example, starts at (0.3, 5.4, 0).
        box.GetTransform().SetPosition({0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i),
                                        0.2f * static_cast<float>(i % 2)});
        box.GetTransform().SetEulerAngles(
            {7.0f * static_cast<float>(i), 13.0f * static_cast<float>(i), 0.0f});
        box.AddComponent<BoxCollider>();
        box.AddComponent<RigidBody>()->mass = 1.0f + 0.1f * static_cast<float>(i);
        objects.push_back(&box);
    }
    GameObject& racer = harness.GetScene().CreateObject("Racer");
    racer.GetTransform().SetPosition({-3.0f, 0.0f, 0.0f});
    auto* capsule = racer.AddComponent<CapsuleCollider>();
    // With the centre at half the height, the capsule's lowest point is the object's origin, which
    // stands on the ground's top face at y = 0.
    capsule->center = {0.0f, 0.9f, 0.0f};
    capsule->height = 1.8f;
    capsule->radius = 0.35f;
    racer.AddComponent<RigidBody>()->constraints = RigidBodyConstraints::FreezeRotation;
    racer.AddComponent<StepMover>()->stepOffset = {0.02f, 0.0f, 0.0f};
    objects.push_back(&racer);
    // Over 300 steps the racer asks for 6 m of travel, from x = -3 towards x = 3, which leads it
    // through the place where the boxes come down.
    harness.Advance(300);
    std::vector<glm::vec3> positions;
    for (GameObject* object : objects)
        positions.push_back(object->GetTransform().Position());
    RaycastHit hit;
    // Adds a query result to the comparison. A hit in just one of the runs makes the lists differ
    // in length, which the caller checks first.
    if (world.SphereCast({-5.0f, 0.5f, 0.0f}, 0.3f, {1.0f, 0.0f, 0.0f}, 20.0f, LayerMask::Everything(),
                         hit)) {
        positions.push_back(hit.point);
    }
    return positions;
}

TEST(BodyDeterminism, SameInputsGiveTheSameWorld) {
    const std::vector<glm::vec3> first = RunPile();
    const std::vector<glm::vec3> second = RunPile();
    // Must stop the test on a mismatch, since the loop below indexes both lists by the length of
    // the first. The values are then compared exactly, without a tolerance; indices 0 to 11 are
    // the boxes, 12 the racer and 13 the cast's hit point.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << "object " << i;
}

}  // namespace
}  // namespace engine::testing
