// The level-building aid: random yaws of -60, 0 or 60 degrees, Generate clearing its list and probing a
// staggered grid for "Generator" ground over a "Platform" surface, and the child count in the log.

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/physics/register_physics_components.h"
#include "tools/register_level_dressing_components.h"
#include "tools/rotator.h"

namespace tools {
namespace {

class RotatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterPhysicsComponents(harness.Components());
        RegisterLevelDressingComponents(harness.Components());
    }
    // A Rotator with `fields`, five pieces in its list (each tilted, with a child), and `extra` objects.
    Rotator* Load(const std::string& fields, const std::string& extra = "") {
        std::string pieces;
        std::string list;
        for (int i = 0; i < 5; ++i) {
            const std::string name = "Piece" + std::to_string(i);
            pieces += R"(, { "name": ")" + name + R"(", "rotation": [20, )" + std::to_string(i * 35) +
                      R"(, 10], "children": [ { "name": "Leg" } ] })";
            list += (i > 0 ? ", \"" : "\"") + name + "\"";
        }
        const std::string scene =
            R"({ "objects": [ { "name": "Tool", "components": [ { "type": "Rotator", "objectsToRotate": [)" +
            list + "]" + fields + " } ] }" + pieces + extra + " ] }";
        if (!harness.LoadSceneText(scene))
            return nullptr;
        return harness.Find<Rotator>("Tool");
    }
    std::vector<engine::Transform*> Pieces(const Rotator& rotator) {
        std::vector<engine::Transform*> found;
        for (const auto& piece : rotator.objectsToRotate)
            found.push_back(piece.Get());
        return found;
    }
    engine::Harness harness;
};

// The yaw in degrees (-60, 0 or 60) of a rotation that is exactly such a yaw, or none.
std::optional<int> PureYaw(const glm::quat& rotation) {
    for (int k = -1; k <= 1; ++k) {
        const glm::quat yaw = engine::QuaternionFromEuler({0.0f, 60.0f * static_cast<float>(k), 0.0f});
        if (std::abs(glm::dot(rotation, yaw)) > 1.0f - 1e-5f)
            return 60 * k;
    }
    return std::nullopt;
}

TEST_F(RotatorTest, RandomizeRotationLeavesOnlyYawsOfMinusSixtyZeroOrSixty) {
    Rotator* rotator = Load("");
    ASSERT_NE(rotator, nullptr);
    std::set<int> yaws;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        engine::Random::Seed(seed);
        rotator->RandomizeRotation();
        for (engine::Transform* piece : Pieces(*rotator)) {
            ASSERT_NE(piece, nullptr);
            const std::optional<int> yaw = PureYaw(piece->Rotation());
            ASSERT_TRUE(yaw.has_value()) << piece->GetGameObject().Name() << " at " << piece->EulerAngles().x
                                         << ", " << piece->EulerAngles().y << ", " << piece->EulerAngles().z;
            yaws.insert(*yaw);
        }
    }
    // Thirty draws: every one of the three turns comes up.
    EXPECT_EQ(yaws, (std::set<int>{-60, 0, 60}));
}

TEST_F(RotatorTest, RandomizeRotationSetsTheWorldRotationUnderATurnedParent) {
    Rotator* rotator = Load("", R"(, { "name": "Turned", "rotation": [0, 45, 30],
        "children": [ { "name": "Inner", "rotation": [10, 0, 0] } ] })");
    ASSERT_NE(rotator, nullptr);
    engine::Transform* inner = &harness.GetScene().Find("Turned/Inner")->GetTransform();
    rotator->objectsToRotate = {inner};
    engine::Random::Seed(3);
    rotator->RandomizeRotation();
    EXPECT_TRUE(PureYaw(inner->Rotation()).has_value());
}

// Boxes: Generator ground over x from -4 to 8, a Platform slab below everything.
constexpr const char* kGround = R"(,
  { "name": "Generator", "layer": "Generator", "position": [2, 0, 0],
    "components": [ { "type": "BoxCollider", "size": [12, 1, 40] } ] },
  { "name": "Platform", "layer": "Platform", "position": [0, -2, 0],
    "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] })";

struct GenerateCase {
    std::string name;
    std::string fields;
    bool hasWorld;
    bool hasGround;
    std::vector<glm::vec3> probed;
};

void PrintTo(const GenerateCase& c, std::ostream* out) {
    *out << c.name;
}

class Generate : public RotatorTest, public ::testing::WithParamInterface<GenerateCase> {};

TEST_P(Generate, DestroysEveryPieceAtOnceEmptiesTheListAndProbesTheGrid) {
    const GenerateCase& c = GetParam();
    if (c.hasWorld)
        harness.GetRuntime().AddSystem<engine::PhysicsWorld>(harness.GetRuntime());
    Rotator* rotator = Load(c.fields, c.hasGround ? kGround : "");
    ASSERT_NE(rotator, nullptr);
    std::vector<engine::Handle<engine::GameObject>> pieces;
    for (engine::Transform* piece : Pieces(*rotator))
        pieces.emplace_back(&piece->GetGameObject());
    ASSERT_EQ(pieces.size(), 5u);
    engine::Handle<engine::GameObject> leg(harness.GetScene().Find("Piece0/Leg"));

    engine::LogCapture log;
    rotator->Generate();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(rotator->objectsToRotate.empty());
    for (const auto& piece : pieces)
        EXPECT_FALSE(piece) << "still there before the end of the frame";
    EXPECT_FALSE(leg);
    ASSERT_EQ(rotator->ProbedPoints().size(), c.probed.size());
    for (size_t i = 0; i < c.probed.size(); ++i) {
        EXPECT_NEAR(glm::distance(rotator->ProbedPoints()[i], c.probed[i]), 0.0f, 1e-4f)
            << "probe " << i << " at " << rotator->ProbedPoints()[i].x << ", "
            << rotator->ProbedPoints()[i].z;
    }
    harness.Advance();
    EXPECT_EQ(harness.GetScene().Find("Piece0"), nullptr);
}

// Four columns (x -6, -3, 0, 3) of two rows (z from -2 by 2): columns 0 and 1 start at -2, column 2 half a
// row on at -1, column 3 at -2 again. Column 0 lies off the Generator ground, so its points are not kept.
const std::vector<glm::vec3> kStaggered = {{-3, -1.5f, -2}, {-3, -1.5f, 0}, {0, -1.5f, -1},
                                           {0, -1.5f, 1},   {3, -1.5f, -2}, {3, -1.5f, 0}};
constexpr const char* kSmallGrid = R"(, "xLimit": 6, "xStep": 3, "zLimit": 2, "zStep": 2)";

INSTANTIATE_TEST_SUITE_P(
    Grids, Generate,
    ::testing::Values(
        GenerateCase{"staggered_grid", kSmallGrid, true, true, kStaggered},
        // The defaults: one column at x -4.85 (off the ground) of two rows.
        GenerateCase{"defaults_off_the_ground", "", true, true, {}},
        // The default steps and rows over a narrower span: one column at x -3.5.
        GenerateCase{"one_column_default_rows",
                     R"(, "xLimit": 3.5)",
                     true,
                     true,
                     {{-3.5f, -1.5f, -5.0f}, {-3.5f, -1.5f, -1.5f}}},
        GenerateCase{"no_colliders", kSmallGrid, true, false, {}},
        GenerateCase{"no_physics_world", kSmallGrid, false, true, {}},
        // A step wider than the whole span leaves no column: Generate only clears the list.
        GenerateCase{
            "no_columns", R"(, "xLimit": 6, "xStep": 12.5, "zLimit": 2, "zStep": 2)", true, true, {}}),
    [](const ::testing::TestParamInfo<GenerateCase>& info) { return info.param.name; });

TEST_F(RotatorTest, AZeroStepProbesNothingAndSaysSo) {
    harness.GetRuntime().AddSystem<engine::PhysicsWorld>(harness.GetRuntime());
    Rotator* rotator = Load(R"(, "xStep": 0)", kGround);
    ASSERT_NE(rotator, nullptr);
    engine::LogCapture log;
    rotator->Generate();
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "Rotator on 'Tool': xStep 0.000000 gives no grid, nothing was probed"});
    EXPECT_TRUE(rotator->objectsToRotate.empty());
    EXPECT_TRUE(rotator->ProbedPoints().empty());
}

TEST_F(RotatorTest, ChildCountLogsTheBareNumberOfDirectChildren) {
    ASSERT_TRUE(
        harness.LoadSceneText(R"({ "objects": [ { "name": "Tool", "components": [ { "type": "Rotator" } ],
        "children": [ { "name": "A", "children": [ { "name": "Deep" } ] }, { "name": "B" }, { "name": "C" } ] } ] })"));
    engine::LogCapture log;
    ASSERT_TRUE(harness.Find<Rotator>("Tool")->InvokeOperation("ChildCount"));
    EXPECT_EQ(log.Lines(), (std::vector<engine::LogLine>{{engine::LogLevel::Info, "3"}}));
}

}  // namespace
}  // namespace tools
