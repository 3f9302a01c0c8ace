// Built shapes: closed, wound outward, the expected size and volume; fans in the vision cone's order.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/mesh_builder.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Signed volume by the divergence theorem: positive only when every face winds outward, and close to the
// real volume only when the surface is closed.
float SignedVolume(const Mesh& mesh) {
    const auto& v = mesh.Vertices();
    const auto triangles = mesh.Triangles();
    // Summed in double because large positive and negative parts can cancel, which would cost a
    // float sum its last digits.
    double volume = 0.0;
    for (size_t i = 0; i < triangles.size(); i += 3) {
        const glm::dvec3 a = v[triangles[i]], b = v[triangles[i + 1]], c = v[triangles[i + 2]];
        // Each triangle forms a tetrahedron with the origin, and this is its signed volume. Parts
        // outside the shape are counted once with each sign and cancel. For a closed box of 2 by 4
        // by 6 the sum comes to 48.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(volume);
}

struct ShapeCase {
    PrimitiveType type;
    glm::vec3 size;
    float volume;  // 0 for open shapes
    // A fraction of the volume, not an absolute amount: 0.05 allows 5 percent either way.
    float tolerance;
};

class PrimitiveShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapes, AreWoundOutwardWithUnitNormalsAndTheirSize) {
    const ShapeCase& shape = GetParam();
    const std::shared_ptr<Mesh> mesh = MeshBuilder::Primitive(shape.type);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->Name(), MeshBuilder::PrimitiveName(shape.type));
    ASSERT_EQ(mesh->Normals().size(), mesh->VertexCount());
    ASSERT_EQ(mesh->UVs().size(), mesh->VertexCount());
    const auto triangles = mesh->Triangles();
    ASSERT_GT(triangles.size(), 0u);
    ASSERT_EQ(triangles.size() % 3, 0u);

    const auto& vertices = mesh->Vertices();
    for (size_t i = 0; i < triangles.size(); i += 3) {
        // These are ASSERTs because the indices are used to read the vertices right below, where
        // one out of range would be undefined behaviour.
        ASSERT_LT(triangles[i], vertices.size());
        ASSERT_LT(triangles[i + 1], vertices.size());
        ASSERT_LT(triangles[i + 2], vertices.size());
        const glm::vec3 a = vertices[triangles[i]], b = vertices[triangles[i + 1]],
                        c = vertices[triangles[i + 2]];
        // The cross product points to the side the triangle faces, and its length is twice the
        // area, so a length of 0 means that corners coincide or lie on one line.
        const glm::vec3 face = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(face), 0.0f) << "collapsed triangle " << i / 3;
        // Only the first corner's normal is compared. On curved shapes it leans away from the flat
        // face, so the test asks for the same side, not the same direction.
        const glm::vec3 smooth = mesh->Normals()[triangles[i]];
        EXPECT_GT(glm::dot(face, smooth), 0.0f) << "triangle " << i / 3 << " faces inward";
    }
    for (const glm::vec3& normal : mesh->Normals())
        EXPECT_NEAR(glm::length(normal), 1.0f, 1e-5f);
    for (const glm::vec2& uv : mesh->UVs()) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.x, 1.0f);
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
    }

    const Bounds bounds = mesh->GetBounds();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(bounds.size[axis], shape.size[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(bounds.center[axis], 0.0f, 1e-4f) << "axis " << axis;
    }
    // Plane and Quad carry a volume of 0 and skip this, because the volume sum means nothing for
    // an open surface.
    if (shape.volume > 0.0f) {
        EXPECT_NEAR(SignedVolume(*mesh), shape.volume, shape.volume * shape.tolerance);
    }
}

// Round shapes have a diameter of 1, so the radius is 0.5, its square 0.25 and its cube 0.125. The
// capsule is 2 tall: its caps make one full sphere and leave a cylinder of height 1, hence pi *
// 0.25 plus the sphere's volume. The cone is a third of a cylinder of height 1.
INSTANTIATE_TEST_SUITE_P(
    EveryPrimitive, PrimitiveShapes,
    ::testing::Values(ShapeCase{PrimitiveType::Cube, {1, 1, 1}, 1.0f, 1e-5f},
                      // Faceted shapes hold a little less than the smooth ones they stand for.
                      ShapeCase{PrimitiveType::Sphere, {1, 1, 1}, 4.0f / 3.0f * kPi * 0.125f, 0.05f},
                      ShapeCase{
                          PrimitiveType::Capsule, {1, 2, 1}, kPi * 0.25f + 4.0f / 3.0f * kPi * 0.125f, 0.05f},
                      ShapeCase{PrimitiveType::Cylinder, {1, 2, 1}, kPi * 0.25f * 2.0f, 0.02f},
                      ShapeCase{PrimitiveType::Cone, {1, 1, 1}, kPi * 0.25f / 3.0f, 0.02f},
                      ShapeCase{PrimitiveType::Plane, {10, 0, 10}, 0.0f, 0.0f},
                      ShapeCase{PrimitiveType::Quad, {1, 1, 0}, 0.0f, 0.0f}),
    [](const auto& info) { return std::string(MeshBuilder::PrimitiveName(info.param.type)); });

// The parameterised cases are registered as EveryPrimitive/PrimitiveShapes, so these plain tests
// form a suite of their own.
TEST(PrimitiveShapes, OpenShapesFaceTheirStatedSide) {
    const auto plane = MeshBuilder::Primitive(PrimitiveType::Plane);
    const auto quad = MeshBuilder::Primitive(PrimitiveType::Quad);
    // Looks at the first triangle only; the loop over all triangles in the parameterised test
    // covers the rest.
    auto faceOf = [](const Mesh& mesh) {
        const auto t = mesh.Triangles();
        const auto& v = mesh.Vertices();
        return glm::normalize(glm::cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]));
    };
    EXPECT_NEAR(faceOf(*plane).y, 1.0f, 1e-6f);
    EXPECT_NEAR(faceOf(*quad).z, -1.0f, 1e-6f);
    // 10 by 10 squares of two triangles with three indices each: 600.
    EXPECT_EQ(plane->Triangles().size(), 10u * 10u * 6u);
}

TEST(PrimitiveShapes, AreSharedAndNamedBothWays) {
    // Compares pointers: both calls must hand out one mesh, so an edit to it would be seen by
    // every user of that primitive.
    EXPECT_EQ(MeshBuilder::Primitive(PrimitiveType::Sphere), MeshBuilder::Primitive(PrimitiveType::Sphere));
    for (std::string_view name : {"Cube", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad"}) {
        const auto type = MeshBuilder::PrimitiveFromName(name);
        // Stops here for an unknown name, since the result is dereferenced on the next line.
        ASSERT_TRUE(type) << name;
        EXPECT_EQ(MeshBuilder::PrimitiveName(*type), name);
    }
    EXPECT_FALSE(MeshBuilder::PrimitiveFromName("cube"));
}

TEST(MeshBuilderSizes, ParametersShapeTheMesh) {
    Mesh mesh;
    MeshBuilder::Box(mesh, {2, 4, 6});
    EXPECT_EQ(mesh.GetBounds().size, glm::vec3(2, 4, 6));
    EXPECT_NEAR(SignedVolume(mesh), 48.0f, 1e-3f);

    // A capsule shorter than its two caps is a sphere.
    MeshBuilder::Capsule(mesh, 1.0f, 1.0f);
    // Two caps of radius 1 are 2 tall by themselves, so the requested height of 1 cannot be met
    // and the caps decide.
    EXPECT_NEAR(mesh.GetBounds().size.y, 2.0f, 1e-5f);

    MeshBuilder::Cylinder(mesh, 1.0f, 3.0f, 64);
    // With 64 sides the prism holds about 0.16 percent less than the true cylinder, well inside
    // the 1 percent allowed.
    EXPECT_NEAR(SignedVolume(mesh), kPi * 3.0f, kPi * 3.0f * 0.01f);

    // Too few segments are raised to the fewest that make a solid.
    MeshBuilder::Sphere(mesh, 1.0f, 1, 1);
    EXPECT_GT(SignedVolume(mesh), 0.0f);
}

TEST(MeshBuilderFan, KeepsTheVisionConesOrderAndWinding) {
    Mesh mesh;
    const glm::vec3 apex{0, -1, 0};
    // The points run from left to right at the apex's height. The middle one reaches further,
    // which lets the bounds check below tell it apart.
    const std::vector<glm::vec3> rim{{-1, -1, 1}, {0, -1, 1.4f}, {1, -1, 1}};
    MeshBuilder::Fan(mesh, apex, rim);
    ASSERT_EQ(mesh.VertexCount(), 4u);
    EXPECT_EQ(mesh.Vertices()[0], apex);
    EXPECT_EQ(mesh.Vertices()[3], rim[2]);
    // The apex is vertex 0 and rim point i is vertex i + 1. Each neighbouring pair of rim points
    // makes a triangle with the apex: 0 1 2, then 0 2 3.
    const std::vector<uint32_t> expected{0, 1, 2, 0, 2, 3};
    EXPECT_EQ(std::vector<uint32_t>(mesh.Triangles().begin(), mesh.Triangles().end()), expected);
    for (const glm::vec2& uv : mesh.UVs())
        EXPECT_EQ(uv, glm::vec2(0.0f));
    // Left ray first then right, seen from above: the face points up.
    mesh.RecalculateNormals();
    EXPECT_GT(mesh.Normals()[0].y, 0.99f);
    // The near edge at z 0 comes from the apex and the far edge at 1.4 from the middle rim point,
    // so the bounds must take in both.
    EXPECT_EQ(mesh.GetBounds(), Bounds::FromMinMax({-1, -1, 0}, {1, -1, 1.4f}));
}

// A rim of n points gives n - 1 triangles. An empty rim leaves just the apex, and one point adds a
// vertex but no pair to span.
TEST(MeshBuilderFan, FewerThanTwoRimPointsGiveNoTriangle) {
    Mesh mesh;
    const std::vector<glm::vec3> one{{0, 0, 1}};
    MeshBuilder::Fan(mesh, glm::vec3(0.0f), {});
    EXPECT_EQ(mesh.VertexCount(), 1u);
    EXPECT_TRUE(mesh.Triangles().empty());
    MeshBuilder::Fan(mesh, glm::vec3(0.0f), one);
    EXPECT_EQ(mesh.VertexCount(), 2u);
    EXPECT_TRUE(mesh.Triangles().empty());
}

TEST(MeshBuilderRefill, BuildingTheSameShapeAgainReusesTheMesh) {
    Mesh mesh;
    MeshBuilder::Sphere(mesh);
    // Measured after the first sphere, the larger of the two shapes, so it is the size that later
    // builds have to stay within.
    const size_t capacity = mesh.CapacityBytes();
    const size_t indices = mesh.IndexCount();
    // The box needs less room. If it gave memory back, the sphere after it would have to allocate
    // again and the capacity could differ.
    MeshBuilder::Box(mesh);
    MeshBuilder::Sphere(mesh);
    EXPECT_EQ(mesh.CapacityBytes(), capacity);
    EXPECT_EQ(mesh.IndexCount(), indices);
    // A builder always leaves one submesh.
    mesh.SetSubMeshCount(3);
    MeshBuilder::Box(mesh);
    EXPECT_EQ(mesh.SubMeshCount(), 1);
}

}  // namespace
}  // namespace engine
