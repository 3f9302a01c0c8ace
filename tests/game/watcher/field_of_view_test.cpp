// The vision cone: its ray count from SetData, its move to the world origin on creation, the fan mesh it
// rebuilds every physics step from its own rays (cut short by obstacles on its mask, turned by the eyes'
// yaw only), and one mesh refilled in place, so that a race does not grow its memory step by step; its
// fade with the watcher's look, and its rays stopping where the ground ends.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core_extensions/extensions/transform_extensions.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "tests/game/watcher/watcher_scene.h"

namespace game::testing {
namespace {

struct SetDataCase {
    const char* name;
    int32_t multiplier;
    float angle;
    float distance;
    int32_t rayCount;
};
class ConeSetDataTest : public ::testing::TestWithParam<SetDataCase> {};

TEST_P(ConeSetDataTest, TheRayCountIsTheMultiplierTimesTheHalfAngleTruncated) {
    const SetDataCase& c = GetParam();
    FieldOfView cone;
    cone.rayCountMultiplier = c.multiplier;
    cone.SetData(c.angle, c.distance);
    EXPECT_EQ(cone.rayCount, c.rayCount);
    EXPECT_FLOAT_EQ(cone.rayAngle, c.angle);
    EXPECT_FLOAT_EQ(cone.maxRayDistance, c.distance);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ConeSetDataTest,
                         ::testing::Values(SetDataCase{"FortyFiveDegrees", 2, 45.0f, 50.0f, 90},
                                           SetDataCase{"UnderOneRay", 2, 0.4f, 50.0f, 0},
                                           SetDataCase{"TheWatchersRest", 2, 60.0f, 100.0f, 120},
                                           SetDataCase{"TruncatedNotRounded", 3, 10.9f, 20.0f, 32},
                                           SetDataCase{"OnePerDegree", 1, 30.0f, 50.0f, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

class ConeTest : public RacerScene {
protected:
    static constexpr glm::vec3 kEyesAt{0.0f, 1.5f, 0.0f};
    FieldOfView* cone = nullptr;

    // Eyes at (0, 1.5, 0) looking along +z; the cone on a turned and moved stage, three rays over
    // plus and minus 45 degrees, 10 units long, cut by obstacles only.
    void Make(std::vector<nlohmann::json> objects, const nlohmann::json& fields = nlohmann::json::object(),
              glm::vec3 eyesEuler = glm::vec3(0.0f)) {
        nlohmann::json sees = {
            {"type", "FieldOfView"}, {"rayPoint", "Eyes"}, {"rayMask", {{"layers", {"Obstacle"}}}},
            {"rayAngle", 45},        {"rayCount", 3},      {"maxRayDistance", 10}};
        sees.update(fields);
        if (sees["rayPoint"].is_null())
            sees.erase("rayPoint");
        objects.push_back({{"name", "Eyes"},
                           {"position", {kEyesAt.x, kEyesAt.y, kEyesAt.z}},
                           {"rotation", {eyesEuler.x, eyesEuler.y, eyesEuler.z}}});
        objects.push_back(
            {{"name", "Stage"},
             {"position", {3, 0, -2}},
             {"rotation", {0, 30, 0}},
             {"children",
              {{{"name", "Watcher"},
                {"position", {1, 0, 1}},
                {"rotation", {0, 45, 0}},
                {"children", {{{"name", "Cone"}, {"components", {{{"type", "MeshFilter"}}, sees}}}}}}}}});
        Load(objects);
        // Where creation should have moved it; the creation test checks that it did.
        cone = Find<FieldOfView>("Stage/Cone");
        if (cone == nullptr)
            cone = Find<FieldOfView>("Stage/Watcher/Cone");
        // Seen, as during a look, and read, as a window reads it; the fade has tests of its own.
        if (cone != nullptr) {
            cone->isBuiltUnseen = true;
            cone->FadeTo(1.0f, 0.0f);
        }
        Steps(1);
    }
    static nlohmann::json Wall(glm::vec3 center, glm::vec3 size, int32_t layer = kObstacleLayer) {
        return {{"name", "Wall"},
                {"layer", layer},
                {"position", {center.x, center.y, center.z}},
                {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}}}};
    }
    const std::vector<glm::vec3>& Vertices() const { return cone->mesh->Vertices(); }
    static void ExpectPoints(const std::vector<glm::vec3>& actual, const std::vector<glm::vec3>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(glm::distance(actual[i], expected[i]), 0.0f, 1e-4f) << "vertex " << i;
    }
};

constexpr float kSide = 7.0710678f;  // 10 units at 45 degrees, along each axis
// The eyes' 1.5, the offset's unit down, and the cone's own lift off the ground.
constexpr float kConeHeight = 0.55f;

TEST_F(ConeTest, OnCreationTheConeLeavesTheWatcherForTheStageAndSettlesAtTheWorldOrigin) {
    Make({});
    engine::Transform& transform = cone->GetTransform();
    ASSERT_NE(transform.Parent(), nullptr);
    EXPECT_EQ(transform.Parent()->GetGameObject().Name(), "Stage");
    EXPECT_NEAR(glm::length(transform.Position()), 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(transform.Rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-6f);
}

TEST_F(ConeTest, TheFanHasTheApexFirstAndOneTriangleBetweenNeighbouringRays) {
    Make({});
    // Eyes plus the offset of one unit down and the lift; rays that hit nothing run the full 10 units.
    ExpectPoints(Vertices(), {{0, kConeHeight, 0}, {-kSide, kConeHeight, kSide}, {0, kConeHeight, 10}, {kSide, kConeHeight, kSide}});
    const auto triangles = cone->mesh->Triangles();
    EXPECT_EQ(std::vector<uint32_t>(triangles.begin(), triangles.end()),
              (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(cone->mesh->UVs(), std::vector<glm::vec2>(4, glm::vec2(0.0f)));
    EXPECT_EQ(cone->mesh->GetBounds().center, kEyesAt);
    EXPECT_EQ(cone->mesh->GetBounds().size, glm::vec3(1000.0f)) << "never culled";
    EXPECT_EQ(cone->GetGameObject().GetComponent<engine::MeshFilter>()->SharedMesh(), cone->mesh);
}

struct CutCase {
    const char* name;
    bool isOnTheMask;
    glm::vec3 middle;  // the middle ray's vertex
};
class ConeCutTest : public ConeTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(ConeCutTest, AWallOnTheMaskCutsTheRayAtItsFaceAndTheOffsetFollows) {
    const int32_t layer = GetParam().isOnTheMask ? kObstacleLayer : kCharacterLayer;
    // Its face 3 units ahead, and only as tall as the eyes' height band: cast from the lowered apex, the
    // ray would pass under it.
    Make({Wall({0, 1.5f, 3.25f}, {1, 1, 0.5f}, layer)});
    ExpectPoints(Vertices(), {{0, kConeHeight, 0}, {-kSide, kConeHeight, kSide}, GetParam().middle, {kSide, kConeHeight, kSide}});
}

INSTANTIATE_TEST_SUITE_P(Walls, ConeCutTest,
                         ::testing::Values(CutCase{"OnTheMask", true, {0, kConeHeight, 3}},
                                           CutCase{"OnALayerTheConeIgnores", false, {0, kConeHeight, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TurnCase {
    const char* name;
    glm::vec3 eyesEuler;
    std::vector<glm::vec3> rays;  // the three rim vertices
};
class ConeTurnTest : public ConeTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(ConeTurnTest, TheEyesYawTurnsTheConeAndTheirTiltLeavesItFlat) {
    Make({}, nlohmann::json::object(), GetParam().eyesEuler);
    std::vector<glm::vec3> expected = {{0, kConeHeight, 0}};
    expected.insert(expected.end(), GetParam().rays.begin(), GetParam().rays.end());
    ExpectPoints(Vertices(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Eyes, ConeTurnTest,
    ::testing::Values(
        TurnCase{"AQuarterTurn", {0, 90, 0}, {{kSide, kConeHeight, kSide}, {10, kConeHeight, 0}, {kSide, kConeHeight, -kSide}}},
        TurnCase{"Pitched", {30, 0, 0}, {{-kSide, kConeHeight, kSide}, {0, kConeHeight, 10}, {kSide, kConeHeight, kSide}}},
        TurnCase{"Rolled", {0, 0, 40}, {{-kSide, kConeHeight, kSide}, {0, kConeHeight, 10}, {kSide, kConeHeight, kSide}}},
        TurnCase{
            "TurnedAndTilted", {-20, 90, 25}, {{kSide, kConeHeight, kSide}, {10, kConeHeight, 0}, {kSide, kConeHeight, -kSide}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FewRaysCase {
    const char* name;
    int32_t rayCount;
    std::vector<glm::vec3> vertices;
};
class ConeFewRaysTest : public ConeTest, public ::testing::WithParamInterface<FewRaysCase> {};

TEST_P(ConeFewRaysTest, FewerThanTwoRaysGiveNoTriangle) {
    Make({}, {{"rayCount", GetParam().rayCount}});
    ExpectPoints(Vertices(), GetParam().vertices);
    EXPECT_TRUE(cone->mesh->Triangles().empty());
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

INSTANTIATE_TEST_SUITE_P(Counts, ConeFewRaysTest,
                         ::testing::Values(FewRaysCase{"NoRaysLeaveTheApex", 0, {{0, kConeHeight, 0}}},
                                           // One ray looks straight ahead rather than along 0 / 0.
                                           FewRaysCase{"OneRayLooksAhead", 1, {{0, kConeHeight, 0}, {0, kConeHeight, 10}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConeTest, OneMeshIsRefilledInPlaceEveryStepWithoutGrowing) {
    // A wall sweeping across the cone, and the cone's angle changing every step below the widest.
    Make({Wall({-6, 1.5f, 4}, {1, 4, 1})}, {{"rayCountMultiplier", 2}});
    cone->SetData(60.0f, 10.0f);
    Steps(1);
    const std::shared_ptr<engine::Mesh> mesh = cone->mesh;
    const size_t capacity = mesh->CapacityBytes();
    engine::Transform& wall = harness.GetScene().Find("Wall")->GetTransform();
    uint64_t version = mesh->Version();
    std::vector<glm::vec3> previous = mesh->Vertices();
    int changed = 0;
    for (int step = 0; step < 500; ++step) {
        cone->SetData(5.0f + static_cast<float>(step % 56), 10.0f);
        wall.SetPosition({-6.0f + 0.024f * static_cast<float>(step), 1.5f, 4.0f});
        Steps(1);
        ASSERT_EQ(cone->mesh, mesh) << "step " << step;
        ASSERT_EQ(mesh->CapacityBytes(), capacity) << "step " << step;
        ASSERT_GT(mesh->Version(), version) << "the drawer must see the change";
        ASSERT_EQ(mesh->VertexCount(), static_cast<size_t>(cone->rayCount) + 1);
        version = mesh->Version();
        changed += mesh->Vertices() != previous ? 1 : 0;
        previous = mesh->Vertices();
    }
    EXPECT_EQ(changed, 500);
}

TEST_F(ConeTest, AHiddenConeDoesNoWork) {
    Make({});
    const uint64_t version = cone->mesh->Version();
    CoreExtensions::TransformExtensions::Hide(*cone);
    cone->SetData(20.0f, 5.0f);
    Steps(10);
    EXPECT_EQ(cone->mesh->Version(), version);
    EXPECT_EQ(cone->mesh->VertexCount(), 4u);
}

// A runtime without a window draws nothing: unless a caller asks for the cone, it casts no rays and its
// mesh stays as it was, while the same cone asked for is rebuilt every step.
TEST_F(ConeTest, WithoutAWindowTheConeIsBuiltOnlyWhenAsked) {
    Make({Wall({0, 1.5f, 3.25f}, {1, 1, 0.5f})});
    ASSERT_FALSE(harness.GetRuntime().Options().isWindowed);
    ASSERT_EQ(cone->mesh->VertexCount(), 4u);
    const std::vector<glm::vec3> asked = Vertices();
    cone->isBuiltUnseen = false;
    EXPECT_FALSE(cone->IsRead());
    const uint64_t version = cone->mesh->Version();
    engine::Transform& wall = harness.GetScene().Find("Wall")->GetTransform();
    wall.SetPosition({20.0f, 1.5f, 20.0f});
    Steps(5);
    EXPECT_EQ(cone->mesh->Version(), version) << "nothing reads it, so nothing is cast";
    EXPECT_EQ(Vertices(), asked);
    cone->isBuiltUnseen = true;
    Steps(1);
    EXPECT_GT(cone->mesh->Version(), version);
    EXPECT_NE(Vertices(), asked) << "asked for again, it follows the wall";
}

TEST_F(ConeTest, WithoutEyesTheConeShowsNothing) {
    Make({}, {{"rayPoint", nullptr}});
    EXPECT_EQ(cone->mesh->VertexCount(), 0u);
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

TEST_F(ConeTest, TheConeStaysEmptyUntilItFadesInAndItsAlphaFollowsTheFade) {
    const nlohmann::json components = nlohmann::json::array(
        {{{"type", "MeshFilter"}},
         {{"type", "MeshRenderer"}, {"materials", {"vision_cone"}}},
         {{"type", "FieldOfView"}, {"rayPoint", "Eyes"}, {"rayAngle", 45}, {"maxRayDistance", 10}}});
    Make({nlohmann::json{{"name", "ShownCone"}, {"components", components}}});
    FieldOfView* shown = Find<FieldOfView>("ShownCone");
    ASSERT_NE(shown, nullptr);
    shown->isBuiltUnseen = true;
    auto* renderer = shown->GetGameObject().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The alpha of materials/vision_cone.json's colour.
    const float fullAlpha = 64.0f / 255.0f;
    // Before any look: nothing to draw, whatever the steps.
    Steps(5);
    ASSERT_TRUE(shown->mesh);
    EXPECT_EQ(shown->mesh->VertexCount(), 0u);
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetColor("_Color").w, 0.0f);

    shown->FadeTo(1.0f, 0.5f);
    harness.AdvanceSeconds(0.25f);
    EXPECT_GT(shown->mesh->VertexCount(), 0u) << "the cone draws as soon as it fades in";
    const float halfway = renderer->GetMaterial()->GetColor("_Color").w;
    EXPECT_GT(halfway, 0.1f * fullAlpha);
    EXPECT_LT(halfway, 0.9f * fullAlpha);
    harness.AdvanceSeconds(0.4f);
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetColor("_Color").w, fullAlpha);

    shown->FadeTo(0.0f, 0.3f);
    harness.AdvanceSeconds(0.4f);
    EXPECT_FLOAT_EQ(shown->Visibility(), 0.0f);
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetColor("_Color").w, 0.0f);
    EXPECT_EQ(shown->mesh->VertexCount(), 0u) << "faded out, the cone casts no rays";
}

TEST_F(ConeTest, RaysStopWhereTheGroundEnds) {
    constexpr int32_t kGroundLayer = 12;
    // Ground from behind the eyes to z = 4: the middle ray, 10 long, ends near its far edge; the side rays
    // (at 45 degrees, x and z 7 at their end) stop short of it too.
    Make({Wall({0, -0.5f, 0}, {30, 1, 8}, kGroundLayer)});
    const std::vector<glm::vec3>& vertices = Vertices();
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_NEAR(vertices[2].z, 4.0f, 0.1f);
    EXPECT_NEAR(vertices[2].y, kConeHeight, 1e-4f);
    for (size_t i = 1; i < vertices.size(); ++i)
        EXPECT_LE(vertices[i].z, 4.0f) << "vertex " << i << " is past the ground";
    EXPECT_NEAR(vertices[1].z, 4.0f, 0.1f);
}

}  // namespace
}  // namespace game::testing
