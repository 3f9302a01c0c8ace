// The following camera: aiming at the watcher, the rig's damped follow, the steering rotation and the
// cached game camera.

#include "game/presentation/camera_manager.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/runtime_scope.h"
#include "engine/render/camera.h"
#include "game/presentation/detail/smooth_damp.h"
#include "tests/game/flow/race_scene.h"

namespace race_test {
namespace {

constexpr glm::vec3 kWatcher{0.0f, 0.0f, 230.0f};  // the test level's watcher, in the clone at the origin

class CameraWorld : public RaceWorld {
public:
    game::CameraManager& Cameras() { return *game::CameraManager::Instance(); }
    engine::Transform& Rig() { return Object("Rig").GetTransform(); }
    engine::Transform& CameraTransform() { return Object("Rig/Camera").GetTransform(); }
};

struct AimCase {
    float distance;
    bool isReaimed;
};

TEST(CameraFollow, AimsAtThePointAboveTheWatcherOnlyWhileFartherThanTheLeastDistance) {
    // Each distance gets a world of its own, so no aim carries over. Exactly 10 belongs to the
    // cases that keep their aim, so the comparison has to be strict.
    for (const AimCase& c : {AimCase{10.5f, true}, AimCase{10.0f, false}, AimCase{4.0f, false}}) {
        SCOPED_TRACE(c.distance);
        CameraWorld world;
        ASSERT_TRUE(world.LoadAndSettle());
        const glm::vec3 cameraAt = kWatcher - glm::vec3(0.0f, 0.0f, c.distance);
        world.Rig().SetPosition(cameraAt);
        const glm::quat turned = engine::QuaternionFromEuler({0.0f, 30.0f, 0.0f});
        world.CameraTransform().SetRotation(turned);
        world.harness.Advance();
        const glm::vec3 forward = world.CameraTransform().Forward();
        if (c.isReaimed) {
            // At distance 10.5 this is the direction (0, 1, 10.5) scaled to length one, taken from
            // where the camera was placed and not from where the follow moves it.
            const glm::vec3 expected = glm::normalize(kWatcher + glm::vec3(0, 1, 0) - cameraAt);
            EXPECT_NEAR(glm::dot(forward, expected), 1.0f, 1e-5f);
        } else {
            EXPECT_NEAR(glm::dot(world.CameraTransform().Rotation(), turned), 1.0f, 1e-6f);
        }
    }
}

TEST(CameraFollow, TheRigSettlesBehindAndAboveAStandingPlayerWithoutOvershooting) {
    CameraWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    world.Cameras().minDistanceToLook = 1e6f;  // keep the aim, and so the offset, fixed
    world.CameraTransform().SetRotation(engine::QuaternionFromEuler({20.0f, 10.0f, 0.0f}));
    world.Rig().SetPosition({-8.0f, 1.0f, -30.0f});
    // The follow has been running since the load, so a leftover speed would spoil the exact decay
    // measured below.
    world.Cameras().currentVelocity = glm::vec3(0.0f);
    const glm::vec3 player = world.ThePlayer().GetTransform().Position();
    // The resting place is 13 units back along the camera's view and 7 up; it stays put only while
    // the aim and the player do not move.
    const glm::vec3 target = player - world.CameraTransform().Forward() * 13.0f + glm::vec3(0, 7, 0);

    const glm::vec3 startGap = target - world.Rig().Position();
    float lastDistance = glm::length(startGap);
    for (int frame = 0; frame < 180; ++frame) {
        world.harness.Advance();
        const glm::vec3 gap = target - world.Rig().Position();
        // The product turns negative on an axis once the rig has passed the target there,
        // whichever side it started from.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_GE(gap[axis] * startGap[axis], 0.0f)
                << "overshot on axis " << axis << " at frame " << frame;
        EXPECT_LE(glm::length(gap), lastDistance + 1e-6f);
        lastDistance = glm::length(gap);
        // A critically damped spring keeps (1 + 2) e^-2 of the gap after one smooth time (0.4 s).
        if (frame == 23) {
            // Frame 23 is the 24th step of 1/60 s, which makes 0.4 s. The expected share is 3
            // e^-2, about 0.406, and the tolerance leaves room for stepping in frames.
            EXPECT_NEAR(lastDistance / glm::length(startGap), 3.0f * std::exp(-2.0f), 0.03f);
        }
    }
    EXPECT_LT(lastDistance, 1e-3f);
}

TEST(CameraFollow, WithoutAPlayerTheRigStays) {
    CameraWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    world.Game().player = nullptr;
    world.Rig().SetPosition({3, 4, 5});
    world.harness.Advance(10);
    // Compared exactly, so even a small drift over the ten frames fails.
    EXPECT_EQ(world.Rig().Position(), glm::vec3(3, 4, 5));
}

TEST(CameraFollow, SmoothDampMovesPartOfTheWayAndNothingWithoutTime) {
    glm::vec3 velocity{0.0f};
    EXPECT_EQ(game::detail::SmoothDamp({0, 0, 0}, {10, 0, 0}, velocity, 0.4f, 0.0f), glm::vec3(0.0f));
    // The velocity goes in and comes back changed; the caller keeps it between steps, which is
    // what makes the motion smooth.
    const glm::vec3 step = game::detail::SmoothDamp({0, 0, 0}, {10, 0, 0}, velocity, 0.4f, 1.0f / 60.0f);
    EXPECT_GT(step.x, 0.0f);
    EXPECT_LT(step.x, 1.0f);
    EXPECT_GT(velocity.x, 0.0f);

    // Arriving fast (a target that jumped back towards the rig): it stops on the target, not past it.
    velocity = {300.0f, 0.0f, 0.0f};
    // At 300 units per second, 0.1 s would cover 30 units, three times the way to go. The speed
    // must be zero afterwards too, or the next step would leave the target.
    EXPECT_EQ(game::detail::SmoothDamp({0, 0, 0}, {10, 0, 0}, velocity, 0.4f, 0.1f), glm::vec3(10, 0, 0));
    EXPECT_EQ(velocity, glm::vec3(0.0f));
}

TEST(CameraRotation, KeepsAYawOnlyRotationAndDropsTheXPartOfAnyOther) {
    CameraWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    const glm::quat yaw = engine::QuaternionFromEuler({0.0f, 35.0f, 0.0f});
    world.CameraTransform().SetRotation(yaw);
    EXPECT_NEAR(glm::dot(world.Cameras().GetCameraRotation(), yaw), 1.0f, 1e-6f);

    const glm::quat pitched = engine::QuaternionFromEuler({25.0f, 35.0f, 0.0f});
    world.CameraTransform().SetRotation(pitched);
    glm::quat expected = world.CameraTransform().Rotation();
    // Clearing x shortens the quaternion, so it is scaled back to length one to be a rotation
    // again.
    expected.x = 0.0f;
    expected = glm::normalize(expected);
    const glm::quat got = world.Cameras().GetCameraRotation();
    EXPECT_FLOAT_EQ(got.x, 0.0f);
    EXPECT_NEAR(glm::dot(got, expected), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::length(got), 1.0f, 1e-6f);
}

TEST(CameraRotation, TheGameCameraIsTheMainCameraAndAfterAReloadTheNewScenesOne) {
    CameraWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    engine::Camera* first = game::CameraManager::GameCamera();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, world.Object("Rig/Camera").GetComponent<engine::Camera>());
    world.Levels().NextLevel();
    world.harness.Advance(2);
    // Compared with the new scene's camera and not with the first pointer, whose object went with
    // the old scene and whose memory may have been reused.
    engine::Camera* second = game::CameraManager::GameCamera();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, world.Object("Rig/Camera").GetComponent<engine::Camera>());
    EXPECT_TRUE(second->IsAlive());
}

// Two races on one thread (a headless race beside the windowed game): each runtime's game camera is its
// own scene's, whichever asked first.
TEST(CameraRotation, EachRuntimeHasItsOwnGameCamera) {
    CameraWorld first;
    ASSERT_TRUE(first.LoadAndSettle());
    CameraWorld second;
    ASSERT_TRUE(second.LoadAndSettle());
    engine::Camera* firstCamera = first.Object("Rig/Camera").GetComponent<engine::Camera>();
    engine::Camera* secondCamera = second.Object("Rig/Camera").GetComponent<engine::Camera>();
    ASSERT_NE(firstCamera, secondCamera);
    // The second round asks again after both cameras have been looked up once, which would show
    // one runtime's answer being handed to the other.
    for (int round = 0; round < 2; ++round) {
        {
            // The inner block ends this scope before the second one opens, so the two are not
            // nested.
            engine::RuntimeScope scope(first.harness.GetRuntime());
            EXPECT_EQ(game::CameraManager::GameCamera(), firstCamera);
        }
        engine::RuntimeScope scope(second.harness.GetRuntime());
        EXPECT_EQ(game::CameraManager::GameCamera(), secondCamera);
    }
}

}  // namespace
}  // namespace race_test
