// Dynamic and kinematic bodies moved in the same step, as a level has them: racers pressing into walls
// and corners while moving platforms and pushers go their way, through triggers.

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

class MixedMoversTest : public PhysicsFixture {
protected:
    // A kinematic box moved by `stepOffset` every step.
    RigidBody& Pusher(const std::string& name, const glm::vec3& position, const glm::vec3& stepOffset) {
        GameObject& object = Object(name, position, kObstacle);
        Box(object, {1.0f, 1.0f, 1.0f});
        auto* body = object.AddComponent<RigidBody>();
        body->isKinematic = true;
        object.AddComponent<StepMover>()->stepOffset = stepOffset;
        return *body;
    }
};

// The kinematic body comes after the racer, so it is the last move of the step.
TEST_F(MixedMoversTest, ARacerPressingIntoAWallStopsThereWhileALaterKinematicBodyMoves) {
    Ground();
    GameObject& wall = Object("Wall", {0.0f, 1.0f, 3.0f}, kObstacle);
    Box(wall, {6.0f, 2.0f, 0.2f});  // near face at z = 2.9
    GameObject& racer = Object("Racer", {0.0f, 0.0f, 0.0f}, kCharacter);
    Racer(racer);
    racer.AddComponent<StepMover>()->stepOffset = {0.0f, 0.0f, 0.04f};
    RigidBody& platform = Pusher("Platform", {10.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.02f});
    Steps(200);  // 8 m asked for, 2.55 m free
    EXPECT_NEAR(racer.GetTransform().Position().z, 2.9f - 0.35f, 0.01f) << "stopped at the wall, not in it";
    EXPECT_NEAR(platform.Position().z, 4.0f, 1e-3f) << "the platform went all the way";
}

TEST_F(MixedMoversTest, AKinematicBodyPassingThroughAStaticTriggerReportsTheContactOnce) {
    GameObject& zone = Object("Zone", {0.0f, 0.0f, 5.0f});
    Box(zone, {3.0f, 3.0f, 1.0f}, true);
    auto* zoneLog = zone.AddComponent<ContactRecorder>();
    // A dynamic racer moving beside it in the same steps, so both kinds of move are in play.
    Ground();
    GameObject& racer = Object("Racer", {6.0f, 0.0f, 0.0f}, kCharacter);
    Racer(racer);
    racer.AddComponent<StepMover>()->stepOffset = {0.0f, 0.0f, 0.05f};
    RigidBody& pusher = Pusher("Pusher", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.05f});
    auto* pusherLog = pusher.GetGameObject().AddComponent<ContactRecorder>();
    Steps(200);  // from z = 0 to 10, through the zone around z = 5
    EXPECT_GT(pusher.Position().z, 9.9f);
    EXPECT_EQ(zoneLog->contacts, (std::vector<std::string>{"Pusher/BoxCollider"}));
    EXPECT_EQ(pusherLog->contacts, (std::vector<std::string>{"Zone/BoxCollider"}));
}

// The corner of a wall across the track and one at 60 degrees to it; the racer runs into it aslant.
TEST_F(MixedMoversTest, AMoveIntoACornerEndsAgainstBothWalls) {
    Ground();
    GameObject& back = Object("Back", {0.0f, 1.0f, 3.0f}, kObstacle);
    Box(back, {10.0f, 2.0f, 0.2f});  // face at z = 2.9
    GameObject& side = Object("Side", {2.0f, 1.0f, 2.0f}, kObstacle);
    side.GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    Box(side, {0.2f, 2.0f, 6.0f});
    GameObject& racer = Object("Racer", {0.0f, 0.0f, 0.0f}, kCharacter);
    Racer(racer);
    racer.AddComponent<StepMover>()->stepOffset = {0.02f, 0.0f, 0.03f};
    Pusher("Platform", {-8.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.01f});
    Steps(300);
    // The racer's axis one radius from each wall's face.
    const glm::vec3 p = racer.GetTransform().Position();
    const glm::vec3 sideNormal = side.GetTransform().Rotation() * glm::vec3(-1.0f, 0.0f, 0.0f);
    const glm::vec3 sideFace = side.GetTransform().Position() + sideNormal * 0.1f;
    EXPECT_NEAR(2.9f - p.z, 0.35f, 0.005f) << "against the back wall";
    EXPECT_NEAR(glm::dot(p - sideFace, sideNormal), 0.35f, 0.005f) << "against the side wall";
    const glm::vec3 before = p;
    Steps(50);
    EXPECT_LT(glm::distance(racer.GetTransform().Position(), before), 0.002f) << "it stays put, pressing";
}

// Up a ramp and aslant into a wall that closes in on it: the ramp and the wall meet in a rising crease, and
// what is left of the move runs up along it, touching both, not stopping where it first meets them nor
// riding off either. Gravity is off so that only the clipped move carries the racer: it must land on the
// crease to well under a millimetre.
TEST_F(MixedMoversTest, AMoveIntoARisingCreaseRunsUpAlongIt) {
    GameObject& ramp = Object("Ramp", {0.0f, 0.0f, 0.0f}, kGround);
    ramp.GetTransform().SetEulerAngles({-15.0f, 0.0f, 0.0f});  // rises towards +z
    Box(ramp, {10.0f, 0.2f, 30.0f});
    GameObject& side = Object("Side", {1.0f, 2.0f, 0.0f}, kObstacle);
    side.GetTransform().SetEulerAngles({0.0f, -20.0f, 0.0f});
    Box(side, {0.2f, 12.0f, 30.0f});
    GameObject& racer = Object("Racer", {0.0f, 0.2f, 0.0f}, kCharacter);
    Racer(racer).useGravity = false;
    const glm::vec3 move(0.01f, 0.0f, 0.03f);
    racer.AddComponent<StepMover>()->stepOffset = move;
    Pusher("Platform", {-4.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 0.01f});  // a kinematic move in the same steps
    Steps(100);                                                    // against both from about step 25
    const glm::vec3 before = racer.GetTransform().Position();
    Steps(100);
    const glm::vec3 p = racer.GetTransform().Position();

    const glm::vec3 rampNormal = ramp.GetTransform().Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 sideNormal = side.GetTransform().Rotation() * glm::vec3(-1.0f, 0.0f, 0.0f);
    const glm::vec3 rampFace = ramp.GetTransform().Position() + rampNormal * 0.1f;
    const glm::vec3 sideFace = side.GetTransform().Position() + sideNormal * 0.1f;
    // Each step the move's part along the crease.
    const glm::vec3 crease = glm::normalize(glm::cross(rampNormal, sideNormal));
    ASSERT_GT(crease.z, 0.0f);
    const glm::vec3 expected = 100.0f * glm::dot(move, crease) * crease;
    EXPECT_NEAR(glm::distance(p - before, expected), 0.0f, 1e-3f)
        << "it runs up the crease: went " << (p - before).z << " m in z of " << expected.z;
    EXPECT_NEAR(glm::dot(p - sideFace, sideNormal), 0.35f, 1e-3f) << "against the wall";
    // The lower sphere's centre, 0.35 up the axis, one radius off the ramp.
    EXPECT_NEAR(glm::dot(p + glm::vec3(0.0f, 0.35f, 0.0f) - rampFace, rampNormal), 0.35f, 1e-3f)
        << "on the ramp";
}

// A kinematic body on a moving body's object, as a crate rides a moving platform: standing, it goes where
// its transform takes it; making moves of its own, it goes where they ask, in the world; either way,
// whichever body the world built (and writes back) first, and its body is where its object is.
TEST_F(MixedMoversTest, AKinematicBodyOnAMovingBodyRidesAlong) {
    for (const bool isRiderFirst : {true, false}) {
        for (const bool isMoving : {false, true}) {
            SCOPED_TRACE(std::string(isMoving ? "making moves of its own" : "standing") +
                         (isRiderFirst ? ", rider built first" : ", cart built first"));
            GameObject& cart = Object("Cart", {20.0f * static_cast<float>(isMoving), 0.0f, 0.0f});
            GameObject& rider = harness.GetScene().CreateObject("Rider", &cart.GetTransform());
            rider.GetTransform().SetLocalPosition({0.0f, 3.0f, 0.0f});
            rider.SetLayer(kCharacter);
            Sphere(rider, 0.5f);
            rider.AddComponent<RigidBody>()->isKinematic = true;
            if (isMoving)
                rider.AddComponent<StepMover>()->stepOffset = {0.01f, 0.0f, 0.0f};
            Box(cart, {1.0f, 1.0f, 1.0f});
            auto* cartBody = cart.AddComponent<RigidBody>();
            cartBody->useGravity = false;
            // Setting a velocity builds the body at once; otherwise the step builds both, rider first.
            if (!isRiderFirst)
                cartBody->SetVelocity({0.0f, 0.0f, 2.0f});
            Steps(1);
            cartBody->SetVelocity({0.0f, 0.0f, 2.0f});
            const glm::vec3 start = rider.GetTransform().Position() - cart.GetTransform().Position();
            const float riderZ = rider.GetTransform().Position().z;
            const LayerMask riders = LayerMask::FromLayers({kCharacter});
            for (int i = 1; i <= 10; ++i) {
                Steps(1);
                const glm::vec3 offset = rider.GetTransform().Position() - cart.GetTransform().Position();
                if (isMoving) {
                    // Its moves are world positions: the cart goes on beneath it.
                    EXPECT_NEAR(rider.GetTransform().Position().z, riderZ, 1e-4f) << "step " << i;
                    EXPECT_NEAR(offset.x - start.x, 0.01f * static_cast<float>(i), 1e-4f) << "step " << i;
                } else {
                    EXPECT_NEAR(glm::distance(offset, start), 0.0f, 1e-4f)
                        << "step " << i << ": carried along";
                }
                RaycastHit hit;
                ASSERT_TRUE(world->Raycast(rider.GetTransform().Position() + glm::vec3(5.0f, 0.0f, 0.0f),
                                           {-1.0f, 0.0f, 0.0f}, 10.0f, riders, hit))
                    << "step " << i;
                EXPECT_NEAR(hit.distance, 4.5f, 1e-4f) << "step " << i << ": its body is where its object is";
            }
            harness.GetScene().DestroyImmediate(&cart);
        }
    }
}

}  // namespace
}  // namespace engine::testing
