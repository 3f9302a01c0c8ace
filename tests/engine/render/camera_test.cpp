// Cameras: rays through screen points, world and screen points both ways, the main camera, matrices.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/harness.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"

namespace engine {
namespace {

// Compares each component by absolute difference. Checks in screen pixels pass a wider tolerance,
// as values up to 2000 lose more to float rounding than unit directions do.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraRays : public ::testing::Test {
protected:
    Harness harness;
    Camera* camera = nullptr;
    // Half of a 60 degree vertical field of view, about 0.577. The expected slopes rest on the
    // camera's default angle matching it.
    float tanHalf = std::tan(glm::radians(30.0f));

    void SetUp() override {
        camera = harness.GetScene().CreateObject("Camera").AddComponent<Camera>();
        camera->SetScreenSize(1000, 2000);
        // With no rotation the camera looks along +z, so the world origin lies 10 units straight
        // ahead.
        camera->GetTransform().SetPosition({0, 0, -10});
    }
};

TEST_F(CameraRays, TheCentreRayRunsAlongTheForwardFromTheNearPlane) {
    const Ray ray = camera->ScreenPointToRay({500, 1000, 0});
    ExpectNear(ray.direction, kForward);
    // Rays start on the near plane, not at the camera's position.
    ExpectNear(ray.origin, {0, 0, -10 + camera->nearClipPlane});
    // The depth component of the screen point does not move the ray.
    const Ray deep = camera->ScreenPointToRay({500, 1000, 50});
    ExpectNear(deep.origin, ray.origin);
}

TEST_F(CameraRays, CornerRaysOpenByTheFieldOfViewAndTheAspect) {
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5f);
    struct Case {
        glm::vec3 screen;
        glm::vec2 slope;  // x and y per unit forward
    };
    // The vertical slope runs from -1 to 1 across the screen, and the horizontal one is scaled by
    // the aspect. At x = 750 the point is halfway from centre to edge, so the slope is 0.5 * 0.5 =
    // 0.25.
    for (const Case& c : {Case{{1000, 2000, 0}, {0.5f, 1.0f}}, Case{{0, 0, 0}, {-0.5f, -1.0f}},
                          Case{{0, 2000, 0}, {-0.5f, 1.0f}}, Case{{750, 1000, 0}, {0.25f, 0.0f}}}) {
        const Ray ray = camera->ScreenPointToRay(c.screen);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-6f);
        // Dividing by z undoes the normalising of the direction and leaves the slope per unit
        // forward: 0.5 * 0.577 is about 0.289 at the right edge.
        EXPECT_NEAR(ray.direction.x / ray.direction.z, c.slope.x * tanHalf, 1e-5f);
        EXPECT_NEAR(ray.direction.y / ray.direction.z, c.slope.y * tanHalf, 1e-5f);
    }
}

TEST_F(CameraRays, ATurnedCameraTurnsItsRays) {
    // A positive yaw turns the view to the right, and a positive pitch, below, tips it down.
    camera->GetTransform().SetEulerAngles({0, 90, 0});
    ExpectNear(camera->ScreenPointToRay({500, 1000, 0}).direction, kRight);
    camera->GetTransform().SetEulerAngles({90, 0, 0});
    ExpectNear(camera->ScreenPointToRay({500, 1000, 0}).direction, -kUp);
}

TEST_F(CameraRays, WorldAndScreenPointsRoundTrip) {
    camera->GetTransform().SetEulerAngles({20, 30, 5});
    // Here z is the distance in front of the camera in world units, not a depth buffer value.
    for (const glm::vec3 screen : {glm::vec3(500, 1000, 10), glm::vec3(0, 0, 1), glm::vec3(1000, 2000, 100),
                                   glm::vec3(123, 1700, 0.5f)}) {
        const glm::vec3 world = camera->ScreenToWorldPoint(screen);
        ExpectNear(camera->WorldToScreenPoint(world), screen, 1e-2f);
    }
    // A screen point at distance d lies on the ray through it, d along the forward.
    const glm::vec3 onRay = camera->ScreenToWorldPoint({200, 300, 10});
    const Ray ray = camera->ScreenPointToRay({200, 300, 0});
    const glm::vec3 fromOrigin = onRay - ray.origin;
    ExpectNear(glm::normalize(fromOrigin), ray.direction);
    // Distance is measured along the camera's forward. The straight line to an off-centre point is
    // longer than 10, so its length would be the wrong thing to compare.
    EXPECT_NEAR(glm::dot(onRay - camera->GetTransform().Position(), camera->GetTransform().Forward()), 10.0f,
                1e-4f);
}

TEST_F(CameraRays, ViewportPointsSpanZeroToOne) {
    ExpectNear(camera->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});
    const glm::vec3 topRight = camera->ViewportToWorldPoint({1, 1, 10});
    // At distance 10 the half-height is 10 * 0.577 = 5.77 and the half-width is half of that. The
    // depth of 10 from z = -10 lands on z = 0.
    ExpectNear(topRight, {10 * tanHalf * 0.5f, 10 * tanHalf, 0});
    ExpectNear(camera->WorldToScreenPoint(topRight), {1000, 2000, 10}, 1e-2f);
}

TEST_F(CameraRays, PointsBehindTheCameraHaveNegativeDepth) {
    // The point is 10 behind the camera and 1 to its right. Dividing by a negative depth flips x,
    // so it lands left of the centre at 500.
    const glm::vec3 behind = camera->WorldToScreenPoint({1, 0, -20});
    EXPECT_NEAR(behind.z, -10.0f, 1e-5f);
    EXPECT_LT(behind.x, 500.0f);  // mirrored, as a projection gives it
    // A point in the camera's own plane has depth 0, where a plain perspective division would give
    // infinity or NaN.
    const glm::vec3 inPlane = camera->WorldToScreenPoint({0, 0, -10});
    EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y));
}

TEST_F(CameraRays, MatricesMatchTheRays) {
    camera->GetTransform().SetEulerAngles({10, 40, 0});
    const glm::mat4 view = camera->ViewMatrix();
    const glm::mat4 projection = camera->ProjectionMatrix();
    // Takes a world point through both matrices and the division by w, giving coordinates from -1
    // to 1 that are independent of the screen functions.
    auto clip = [&](const glm::vec3& world) {
        const glm::vec4 c = projection * view * glm::vec4(world, 1.0f);
        return glm::vec3(c) / c.w;
    };
    const Ray ray = camera->ScreenPointToRay({750, 500, 0});
    // On the near plane the depth is -1, on the far plane +1; x and y are the screen point's.
    ExpectNear(clip(ray.origin), {0.5f, -0.5f, -1.0f}, 1e-3f);
    // The far plane's distance is measured along the forward, so an oblique ray must go further to
    // reach it: the distance is divided by the cosine of the angle between them.
    const float farAlongRay =
        camera->farClipPlane / glm::dot(ray.direction, camera->GetTransform().Forward());
    // Measured from the camera's position, through which perspective rays pass, and not from
    // ray.origin, which already lies on the near plane.
    ExpectNear(clip(camera->GetTransform().Position() + ray.direction * farAlongRay), {0.5f, -0.5f, 1.0f},
               1e-3f);
    ExpectNear(glm::vec3(view * glm::vec4(camera->GetTransform().Position(), 1.0f)), glm::vec3(0.0f));
}

// A parallel view: every ray runs along the forward, points keep their size at any depth, and the matrices
// put the screen's edges at the view's half-height and half-width.
TEST_F(CameraRays, AnOrthographicCameraLooksAlongParallelRays) {
    camera->isOrthographic = true;
    camera->orthographicSize = 8.0f;  // 16 high, 8 wide at the aspect of 0.5
    // Looking straight down, the top of the screen points along +z and its right along +x.
    camera->GetTransform().SetEulerAngles({90, 0, 0});
    camera->GetTransform().SetPosition({1, 50, 2});
    const glm::vec3 down = camera->GetTransform().Forward();
    ExpectNear(down, {0, -1, 0});
    struct Case {
        glm::vec3 screen;
        glm::vec3 onGround;  // where the ray through it meets y = 0
    };
    // The centre falls on (1, 0, 2) below the camera. The top right corner adds the half-width 4
    // to x and the half-height 8 to z, giving (5, 0, 10); x = 750 adds half of 4, giving 3.
    for (const Case& c : {Case{{500, 1000, 0}, {1, 0, 2}}, Case{{1000, 2000, 0}, {5, 0, 10}},
                          Case{{0, 0, 0}, {-3, 0, -6}}, Case{{750, 1000, 0}, {3, 0, 2}}}) {
        const Ray ray = camera->ScreenPointToRay(c.screen);
        ExpectNear(ray.direction, down);
        // Solves for y = 0 along the ray. The direction is straight down with y = -1, so the
        // factor is just the height of the ray's origin.
        const glm::vec3 ground = ray.origin + ray.direction * (ray.origin.y / -ray.direction.y);
        ExpectNear(ground, c.onGround, 1e-3f);
        // Back to the same screen point from any height.
        for (float height : {0.0f, 20.0f}) {
            const glm::vec3 screen = camera->WorldToScreenPoint(c.onGround + glm::vec3(0, height, 0));
            EXPECT_NEAR(screen.x, c.screen.x, 1e-2f);
            EXPECT_NEAR(screen.y, c.screen.y, 1e-2f);
            // The camera is 50 up, so a point raised by 20 is at depth 30 while its x and y on
            // screen stay put.
            EXPECT_NEAR(screen.z, 50.0f - height, 1e-3f);
        }
        const glm::vec4 clip =
            camera->ProjectionMatrix() * camera->ViewMatrix() * glm::vec4(c.onGround, 1.0f);
        // Pixels map to -1 to 1 by halves of the screen size: 750 / 500 - 1 = 0.5.
        EXPECT_NEAR(clip.x / clip.w, c.screen.x / 500.0f - 1.0f, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w, c.screen.y / 1000.0f - 1.0f, 1e-4f);
    }
    // Depth 30 below a camera at height 50 gives y = 20, with the same x and z as the corner on
    // the ground.
    ExpectNear(camera->ScreenToWorldPoint({1000, 2000, 30}), {5, 20, 10}, 1e-3f);
}

// A lens shift moves the picture without turning the camera: the rays, the points and the drawn matrix
// all agree on where a point lands.
TEST_F(CameraRays, ALensShiftMovesThePictureAndEverythingAgreesOnIt) {
    camera->GetTransform().SetEulerAngles({15, -20, 0});
    camera->lensShift = {0.1f, 0.3f};
    // The point straight ahead is drawn at the centre moved by the shift.
    const glm::vec3 ahead = camera->GetTransform().Position() + camera->GetTransform().Forward() * 10.0f;
    // The shift is a fraction of the screen: 0.5 + 0.1 = 0.6 across and 0.5 + 0.3 = 0.8 up, with
    // the depth unchanged.
    ExpectNear(camera->WorldToViewportPoint(ahead), {0.6f, 0.8f, 10.0f});
    // The same point in pixels: 0.6 * 1000 = 600 and 0.8 * 2000 = 1600.
    ExpectNear(camera->ScreenPointToRay({600, 1600, 0}).direction, camera->GetTransform().Forward());
    const glm::mat4 toClip = camera->ProjectionMatrix() * camera->ViewMatrix();
    for (const glm::vec3 screen : {glm::vec3(0, 0, 5), glm::vec3(1000, 2000, 30), glm::vec3(250, 1900, 2)}) {
        const glm::vec3 world = camera->ScreenToWorldPoint(screen);
        ExpectNear(camera->WorldToScreenPoint(world), screen, 1e-2f);
        // The round trip above would pass even if both point functions ignored the shift, so the
        // drawing matrix is checked separately against the same pixels.
        const glm::vec4 clip = toClip * glm::vec4(world, 1.0f);
        EXPECT_NEAR(clip.x / clip.w, screen.x / 500.0f - 1.0f, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w, screen.y / 1000.0f - 1.0f, 1e-4f);
    }
}

TEST_F(CameraRays, AScreenWithoutHeightHasAspectOne) {
    // Width over height would divide by zero here; an aspect of 1 keeps the projection finite.
    camera->SetScreenSize(100, 0);
    EXPECT_EQ(camera->Aspect(), 1.0f);
}

TEST(MainCamera, IsTheFirstActiveEnabledCameraMarkedMain) {
    Harness harness;
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* unmarked = harness.GetScene().CreateObject("Unmarked").AddComponent<Camera>();
    auto* inactive = harness.GetScene().CreateObject("Inactive").AddComponent<Camera>();
    auto* disabled = harness.GetScene().CreateObject("Disabled").AddComponent<Camera>();
    auto* main = harness.GetScene().CreateObject("Main").AddComponent<Camera>();
    auto* later = harness.GetScene().CreateObject("Later").AddComponent<Camera>();
    // The first camera created is left unmarked, so coming first is not enough to be chosen.
    inactive->isMain = disabled->isMain = main->isMain = later->isMain = true;
    inactive->GetGameObject().SetActive(false);
    disabled->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), main);
    // The object is gone at once, so main must not be used after this line.
    harness.GetScene().DestroyImmediate(&main->GetGameObject());
    EXPECT_EQ(Camera::Main(), later);
    // The choice is made afresh and follows creation order: once active, this camera comes before
    // Later and takes over.
    inactive->GetGameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), inactive);
    EXPECT_FALSE(unmarked->isMain);
}

TEST(MainLight, IsTheFirstActiveLightAndShinesAlongItsForward) {
    Harness harness;
    EXPECT_EQ(DirectionalLight::Main(), nullptr);
    auto* sun = harness.GetScene().CreateObject("Sun").AddComponent<DirectionalLight>();
    sun->GetTransform().SetEulerAngles({90, 0, 0});
    EXPECT_EQ(DirectionalLight::Main(), sun);
    // A pitch of 90 degrees turns the forward straight down, and the light's direction is the way
    // it shines, not the way towards it.
    ExpectNear(sun->Direction(), -kUp);
}

}  // namespace
}  // namespace engine
