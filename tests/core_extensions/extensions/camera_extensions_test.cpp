// Screen points onto planes: crossing, a ray parallel to the plane, a plane behind the camera.

#include <gtest/gtest.h>

#include <cmath>

#include "core_extensions/extensions/camera_extensions.h"
#include "engine/testing/harness.h"
#include "engine/core/math.h"

namespace CoreExtensions {
namespace {

using CE = CameraExtensions;

// Compares each component on its own, so a failure names the axis that is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A camera 10 units in front of the plane z = 0, looking along +z, with a portrait screen half as
// wide as it is high.
class PlanePoints : public ::testing::Test {
protected:
    engine::Harness harness;
    engine::Camera* camera = nullptr;
    // Tangent of half the vertical view angle. SetUp sets no angle, so the expected values rest on
    // the camera's default being 60 degrees.
    const float tanHalf = std::tan(glm::radians(30.0f));

    void SetUp() override {
        camera = harness.GetScene().CreateObject("Camera").AddComponent<engine::Camera>();
        camera->SetScreenSize(800, 1600);
        camera->GetTransform().SetPosition({0, 0, -10});
    }
};

TEST_F(PlanePoints, AScreenPointLandsWhereItsRayCrossesConstantZ) {
    ExpectNear(CE::GetWorldPositionOnPlane(*camera, {400, 800, 0}, 0.0f), {0, 0, 0});
    // The top right corner at distance 10: y is 10 * tan 30° = 5.77, and x is half of that because
    // the screen is 800 by 1600.
    ExpectNear(CE::GetWorldPositionOnPlane(*camera, {800, 1600, 0}, 0.0f),
               {10 * tanHalf * 0.5f, 10 * tanHalf, 0});
    // The plane is 15 away. Pixel y 400 is halfway from the centre to the bottom edge, so y is
    // -0.5 * 15 * tan 30° = -4.33.
    ExpectNear(CE::GetWorldPositionOnPlane(*camera, {0, 400, 0}, 5.0f),
               {-15 * tanHalf * 0.5f, -7.5f * tanHalf, 5});
    // The depth of the screen point plays no part.
    ExpectNear(CE::GetWorldPositionOnPlane(*camera, {800, 1600, 99}, 0.0f),
               {10 * tanHalf * 0.5f, 10 * tanHalf, 0});
}

TEST_F(PlanePoints, ARayParallelToThePlaneGivesTheRaysOrigin) {
    // A quarter turn makes the centre ray run along x, so it never changes z.
    camera->GetTransform().SetEulerAngles({0, 90, 0});
    const engine::Ray ray = camera->ScreenPointToRay({400, 800, 0});
    ExpectNear(CE::GetWorldPositionOnPlane(*camera, {400, 800, 0}, 0.0f), ray.origin);
    // A zero normal meets no ray either.
    camera->GetTransform().SetEulerAngles({0, 0, 0});
    // The camera faces the plane again, so only the zero normal can cause the fallback to the
    // origin here.
    ExpectNear(CE::GetWorldPositionOnPlane(*camera, {400, 800, 0}, glm::vec3(0.0f), {0, 0, 0}),
               camera->ScreenPointToRay({400, 800, 0}).origin);
}

TEST_F(PlanePoints, APlaneBehindTheCameraGivesThePointBehindIt) {
    // The plane lies 10 behind the camera, so the ray is followed backwards by a negative distance
    // and both x and y change sign: about (-2.89, -5.77, -20).
    ExpectNear(CE::GetWorldPositionOnPlane(*camera, {800, 1600, 0}, -20.0f),
               {-10 * tanHalf * 0.5f, -10 * tanHalf, -20});
}

TEST_F(PlanePoints, AnyPlaneByNormalAndPointWithTheNormalScaled) {
    // Looking down at the ground from above and behind, as the game camera does.
    camera->GetTransform().SetPosition({0, 10, -10});
    camera->GetTransform().SetEulerAngles({45, 0, 0});
    // The plane is y = -1; the point's x and z do not matter. From height 10 the ray drops 11 at
    // 45 degrees and so moves 11 forward, from z = -10 to 1. The normal of length 3 must not
    // change that.
    const glm::vec3 onGround = CE::GetWorldPositionOnPlane(*camera, {400, 800, 0}, {0, 3, 0}, {5, -1, 7});
    ExpectNear(onGround, {0, -1, 1});
    const glm::vec3 corner = CE::GetWorldPositionOnPlane(*camera, {0, 0, 0}, {0, 1, 0}, {0, 0, 0});
    EXPECT_NEAR(corner.y, 0.0f, 1e-4f);
    const engine::Ray ray = camera->ScreenPointToRay({0, 0, 0});
    // Instead of a position worked out by hand, the corner is checked by two properties: it lies
    // on the plane, and it lies in front of the camera along its ray.
    ExpectNear(glm::normalize(corner - ray.origin), ray.direction);
}

}  // namespace
}  // namespace CoreExtensions
