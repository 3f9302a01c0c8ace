// Meshes: refilling in place without growth, the checks on what is given, bounds, normals, blend shapes.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"

namespace engine {
namespace {

// Rebuilds a fan the way the vision cone does every physics step: empty the mesh, then vertices, texture
// coordinates and triangles, then a huge box for bounds. Scratch arrays are the caller's and reused.
struct ConeRebuild {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> triangles;

    // Fills the scratch arrays first and hands them to the mesh in one go at the end. The arrays
    // are cleared, not replaced, so they keep their memory from one run to the next.
    void Run(Mesh& mesh, int rayCount, float reach, float yaw) {
        vertices.clear();
        uvs.clear();
        triangles.clear();
        const glm::vec3 eyes{1.0f, 2.0f, 3.0f};
        const glm::vec3 offset{0.0f, -1.0f, 0.0f};
        // The apex must be the first vertex, since the triangles below refer to it as index 0.
        vertices.push_back(eyes + offset);
        for (int i = 0; i < rayCount; ++i) {
            // Spreads the rays evenly over 120 degrees. With 120 rays, i = 0 gives 0 * 120 - 60 =
            // -60 and i = 119 gives 1 * 120 - 60 = +60.
            const float angle =
                (static_cast<float>(i) / static_cast<float>(rayCount - 1)) * 60.0f * 2.0f - 60.0f;
            const glm::vec3 direction = QuaternionFromEuler({0.0f, yaw + angle, 0.0f}) * kForward;
            vertices.push_back(eyes + direction * reach + offset);
            // The first ray has no neighbour yet. Ray i has just been stored as vertex i + 1, so
            // index i is the ray before it: ray 1 gives the triangle 0, 1, 2.
            if (i >= 1) {
                triangles.push_back(0);
                triangles.push_back(static_cast<uint32_t>(i));
                triangles.push_back(static_cast<uint32_t>(i + 1));
            }
        }
        // SetUVs refuses a list whose length differs from the vertex count, so the size is taken
        // from the finished vertices.
        uvs.assign(vertices.size(), glm::vec2(0.0f));
        // Emptying the triangles comes first because SetVertices refuses a count too small for the
        // triangles still in the mesh, as when a rebuild has fewer rays than the last one.
        mesh.Clear();
        mesh.SetVertices(vertices);
        mesh.SetUVs(uvs);
        // Has to follow SetVertices, since indices are checked against the vertices present at
        // that moment.
        mesh.SetTriangles(triangles);
        // Comes last because SetTriangles recalculates the bounds by default and would overwrite
        // the box.
        mesh.SetBounds({eyes, glm::vec3(1000.0f)});
    }
};

TEST(MeshRefill, TenThousandConeRebuildsKeepTheCapacityOfTheFirstFullOne) {
    Mesh mesh("VisionCone");
    ConeRebuild rebuild;
    // 120 rays is the highest count the loop below reaches, so this run sets a capacity that
    // should be enough for all the others.
    rebuild.Run(mesh, 120, 50.0f, 0.0f);
    const size_t capacity = mesh.CapacityBytes();
    ASSERT_GT(capacity, 0u);

    LogCapture log;
    for (int step = 0; step < 10000; ++step) {
        // Rays cut short by walls, a sweeping gaze and a half-angle that shrinks and grows again.
        const int rayCount = 120 - (step * 7) % 121;
        rebuild.Run(mesh, rayCount, 5.0f + static_cast<float>(step % 45), static_cast<float>(step % 360));
        ASSERT_EQ(mesh.CapacityBytes(), capacity) << "grew at rebuild " << step;
        ASSERT_EQ(mesh.VertexCount(), static_cast<size_t>(rayCount) + 1);
        // n rays span n - 1 triangles: 120 rays give 119 * 3 = 357 indices, while 0 or 1 ray gives
        // none. The condition also keeps the subtraction from going below zero before the cast.
        ASSERT_EQ(mesh.Triangles().size(), rayCount >= 2 ? static_cast<size_t>(rayCount - 1) * 3 : 0u);
    }
    EXPECT_TRUE(log.Lines().empty());
    // The outer parentheses are needed because the preprocessor would split the macro's arguments
    // at the commas inside the braces.
    EXPECT_EQ(mesh.GetBounds(), (Bounds{{1.0f, 2.0f, 3.0f}, glm::vec3(1000.0f)}));
}

TEST(MeshRefill, TenThousandFanBuildsKeepTheCapacity) {
    Mesh mesh;
    std::vector<glm::vec3> rim(121);
    for (size_t i = 0; i < rim.size(); ++i)
        rim[i] = {static_cast<float>(i), 0.0f, 1.0f};
    MeshBuilder::Fan(mesh, glm::vec3(0.0f), rim);
    const size_t capacity = mesh.CapacityBytes();
    for (int step = 0; step < 10000; ++step) {
        // Counts down from 121 points to 0 and starts over, so a full fan directly follows an
        // empty one at step 122.
        const size_t count = 121 - static_cast<size_t>(step % 122);
        MeshBuilder::Fan(mesh, glm::vec3(0.0f), std::span<const glm::vec3>(rim).first(count));
        ASSERT_EQ(mesh.CapacityBytes(), capacity) << "grew at build " << step;
    }
}

TEST(MeshRefill, ClearEmptiesEverythingButKeepsCapacityAndSubmeshes) {
    Mesh mesh;
    MeshBuilder::Sphere(mesh);
    mesh.SetSubMeshCount(2);
    // Taken after the second submesh was added, so that Clear alone can be the cause of a
    // difference.
    const size_t capacity = mesh.CapacityBytes();
    const uint64_t version = mesh.Version();
    mesh.Clear();
    EXPECT_EQ(mesh.VertexCount(), 0u);
    EXPECT_TRUE(mesh.Normals().empty());
    EXPECT_TRUE(mesh.UVs().empty());
    EXPECT_EQ(mesh.IndexCount(), 0u);
    // The submeshes stay but are empty. Code that refills a mesh with several submeshes need not
    // set their number again after Clear.
    EXPECT_EQ(mesh.SubMeshCount(), 2);
    EXPECT_EQ(mesh.CapacityBytes(), capacity);
    EXPECT_GT(mesh.Version(), version);
}

// Starts each test with a unit square on the ground, made of two triangles and held in one
// submesh, and with an empty log, so a test can count its own errors from zero.
class MeshChecks : public ::testing::Test {
protected:
    Mesh mesh{"Checked"};
    LogCapture log;
    const std::vector<glm::vec3> square{{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    const std::vector<uint32_t> twoTriangles{0, 1, 2, 0, 2, 3};

    void SetUp() override {
        // Vertices go in before the triangles, whose indices are checked against them.
        mesh.SetVertices(square);
        mesh.SetTriangles(twoTriangles);
        log.Clear();
    }
};

TEST_F(MeshChecks, BadTriangleListsAreRefusedWithOneLineAndLeaveTheOldList) {
    struct Case {
        std::vector<uint32_t> indices;
        int32_t submesh;
        const char* line;
    };
    // In order: index 4 when 3 is the last vertex, a list that does not divide by three, and
    // submesh numbers just past each end of the range.
    const std::vector<Case> cases = {
        {{0, 1, 4}, 0, "Mesh 'Checked': a triangle index is beyond its 4 vertices"},
        {{0, 1}, 0, "Mesh 'Checked': 2 triangle indices is not a whole number of triangles"},
        {{0, 1, 2}, 1, "Mesh 'Checked' has no submesh 1 (it has 1)"},
        {{0, 1, 2}, -1, "Mesh 'Checked' has no submesh -1 (it has 1)"},
    };
    for (const Case& c : cases) {
        log.Clear();
        mesh.SetTriangles(c.indices, c.submesh);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.line});
        // Submesh 0 is compared in each case, also when the call named another one, so a refused
        // list must not end up there either.
        EXPECT_EQ(std::vector<uint32_t>(mesh.Triangles().begin(), mesh.Triangles().end()), twoTriangles);
    }
}

TEST_F(MeshChecks, VerticesFewerThanTheTrianglesUseAreRefused) {
    // The triangles use index 3, so at least four vertices are needed and three are refused; the
    // square stays as it was.
    mesh.SetVertices(std::vector<glm::vec3>(3));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(mesh.Vertices(), square);
    // Emptying the triangles first is the way to shrink.
    mesh.SetTriangles({});
    mesh.SetVertices(std::vector<glm::vec3>(3));
    EXPECT_EQ(mesh.VertexCount(), 3u);
}

TEST_F(MeshChecks, AttributesMustMatchTheVertexCountAndAreDroppedWhenTheCountChanges) {
    mesh.SetNormals(std::vector<glm::vec3>(3, kUp));
    mesh.SetUVs(std::vector<glm::vec2>(5));
    // Three normals and five texture coordinates for four vertices: too few and too many are each
    // refused with one line.
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_TRUE(mesh.Normals().empty());

    mesh.SetNormals(std::vector<glm::vec3>(4, kUp));
    mesh.SetUVs(std::vector<glm::vec2>(4));
    mesh.SetTriangles({});
    // Going from four to six vertices drops both attributes, even though they were accepted just
    // before. Whoever changes the count must set them again.
    mesh.SetVertices(std::vector<glm::vec3>(6));
    EXPECT_TRUE(mesh.Normals().empty());
    EXPECT_TRUE(mesh.UVs().empty());
}

TEST_F(MeshChecks, ExplicitBoundsStayUntilTheNextRecalculation) {
    EXPECT_EQ(mesh.GetBounds(), Bounds::FromMinMax({0, 0, 0}, {1, 0, 1}));
    const Bounds huge{{5, 5, 5}, glm::vec3(1000.0f)};
    mesh.SetBounds(huge);
    // The last argument turns the recalculation off. Without it, as in the call below, the box
    // just set is replaced by the bounds of the vertices.
    mesh.SetTriangles(twoTriangles, 0, false);
    EXPECT_EQ(mesh.GetBounds(), huge);
    mesh.SetTriangles(twoTriangles);
    EXPECT_EQ(mesh.GetBounds(), Bounds::FromMinMax({0, 0, 0}, {1, 0, 1}));
}

// For the first triangle the edges (0, 0, 1) and (1, 0, 1) have the cross product (0, 1, 0), which
// is up. The opposite winding would give -1.
TEST_F(MeshChecks, RecalculatedNormalsOfAClockwiseGroundSquareFaceUp) {
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.Normals().size(), 4u);
    for (const glm::vec3& normal : mesh.Normals()) {
        EXPECT_NEAR(normal.x, 0.0f, 1e-6f);
        EXPECT_NEAR(normal.y, 1.0f, 1e-6f);
        EXPECT_NEAR(normal.z, 0.0f, 1e-6f);
    }
}

TEST_F(MeshChecks, SubmeshesHoldTheirOwnTriangles) {
    mesh.SetSubMeshCount(2);
    mesh.SetTriangles(std::vector<uint32_t>{0, 2, 3}, 1);
    EXPECT_EQ(mesh.Triangles(0).size(), 6u);
    EXPECT_EQ(mesh.Triangles(1).size(), 3u);
    EXPECT_EQ(mesh.IndexCount(), 9u);
    mesh.SetSubMeshCount(1);
    // Reading a submesh that no longer exists gives an empty list and logs nothing; the single
    // error counted below comes from SetSubMeshCount(0).
    EXPECT_TRUE(mesh.Triangles(1).empty());
    EXPECT_EQ(mesh.IndexCount(), 6u);
    // A mesh keeps at least one submesh, so 0 is refused with an error and the count stays at 1.
    mesh.SetSubMeshCount(0);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(mesh.SubMeshCount(), 1);
}

TEST_F(MeshChecks, EveryEditChangesTheVersion) {
    uint64_t version = mesh.Version();
    // Tells whether the version has risen since the last call and remembers the new one, so each
    // check covers just the edit before it.
    auto changed = [&] {
        const bool isNewer = mesh.Version() > version;
        version = mesh.Version();
        return isNewer;
    };
    mesh.SetVertices(square);
    EXPECT_TRUE(changed());
    mesh.SetUVs(std::vector<glm::vec2>(4));
    EXPECT_TRUE(changed());
    mesh.SetBounds({});
    EXPECT_TRUE(changed());
    mesh.SetTriangles(twoTriangles);
    EXPECT_TRUE(changed());
    // No edit since the last call. This shows that reading the version does not raise it and that
    // the helper can answer false.
    EXPECT_FALSE(changed());
}

TEST_F(MeshChecks, BlendShapesAreNamedUniquelyAndNeedOneOffsetPerVertex) {
    const std::vector<glm::vec3> lift(4, kUp);
    // The normal offsets are optional, but when given they need one entry per vertex too, as the
    // BadNormals case shows.
    EXPECT_TRUE(mesh.AddBlendShape("Smile", lift));
    EXPECT_TRUE(mesh.AddBlendShape("Frown", lift, lift));
    EXPECT_FALSE(mesh.AddBlendShape("Smile", lift));
    EXPECT_FALSE(mesh.AddBlendShape("Short", std::vector<glm::vec3>(3)));
    EXPECT_FALSE(mesh.AddBlendShape("BadNormals", lift, std::vector<glm::vec3>(2)));
    EXPECT_EQ(log.Errors().size(), 3u);
    // The three refused shapes left nothing behind, so the indices 0 and 1 follow the order in
    // which the accepted ones were added.
    EXPECT_EQ(mesh.BlendShapeCount(), 2);
    EXPECT_EQ(mesh.GetBlendShapeIndex("Frown"), 1);
    // Names are matched with their case, and -1 stands for not found. An index out of range is
    // answered with an empty name or a null pointer, without a crash.
    EXPECT_EQ(mesh.GetBlendShapeIndex("frown"), -1);
    EXPECT_EQ(mesh.GetBlendShapeName(0), "Smile");
    EXPECT_EQ(mesh.GetBlendShapeName(2), "");
    EXPECT_EQ(mesh.GetBlendShape(-1), nullptr);
}

TEST(MeshClone, IsAnIndependentCopyWithItsOwnId) {
    Mesh mesh("Original");
    MeshBuilder::Box(mesh);
    auto copy = mesh.Clone();
    EXPECT_NE(copy->Id(), mesh.Id());
    EXPECT_EQ(copy->Vertices(), mesh.Vertices());
    copy->Clear();
    // A box has 24 vertices, four for each of six faces, so that every face can have its own
    // normals. They survive clearing the copy.
    EXPECT_EQ(mesh.VertexCount(), 24u);
}

}  // namespace
}  // namespace engine
