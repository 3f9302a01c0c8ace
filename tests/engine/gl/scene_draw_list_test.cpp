// What the 3D pass gathers from a scene: batches of one mesh, submesh and material; each renderer's own
// material slots (the stone look); translucent surfaces in back-to-front order; skipped renderers; the
// low-poly stand-ins of the round built-in shapes; skinned meshes baked only when their weights change.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/testing/harness.h"
#include "engine/gl/scene_draw_list.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {
namespace {

// Small scenes are built by hand, gathered by the collector from a fixed camera, and the resulting
// list is checked as data; no pixel is read. A test places objects with Renderer(), calls
// Collect(), and then looks at the opaque batches, translucent surfaces or particle entries. A
// change to the scene shows in the list after another Collect(), so tests that alter something
// collect again before they look. Materials are compared by pointer, so two made with equal
// colours still count as different.
std::shared_ptr<Material> Colored(const std::string& name, glm::vec4 color, std::string shader = "Standard") {
    auto material = std::make_shared<Material>(name, std::move(shader));
    material->SetColor("_Color", color);
    return material;
}

// A mesh of two submeshes: two triangles each, side by side.
std::shared_ptr<Mesh> TwoPartMesh() {
    auto mesh = std::make_shared<Mesh>("TwoPart");
    const std::vector<glm::vec3> vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                             {2, 0, 0}, {3, 0, 0}, {2, 1, 0}};
    mesh->SetVertices(vertices);
    mesh->SetSubMeshCount(2);
    // Indices count through the whole mesh, not from the start of a submesh: the second triangle
    // is 3, 4, 5, the three vertices from x = 2 on.
    const std::vector<uint32_t> first = {0, 1, 2};
    const std::vector<uint32_t> second = {3, 4, 5};
    mesh->SetTriangles(first, 0);
    mesh->SetTriangles(second, 1);
    return mesh;
}

// GoogleTest makes a new fixture for each test, so scenes do not leak from one to the next. Within
// a test the collector and the list live on between calls to Collect(), which the skinned mesh
// test needs to see a bake being reused.
class SceneDraws : public ::testing::Test {
protected:
    Harness harness;
    SceneCollector collector;
    SceneDrawList list;
    std::shared_ptr<Mesh> cube = MeshBuilder::Primitive(PrimitiveType::Cube);
    std::shared_ptr<Material> blue = Colored("Blue", {0.16f, 0.47f, 1.0f, 1.0f});
    std::shared_ptr<Material> stone = Colored("Stone", {0.55f, 0.55f, 0.55f, 1.0f});

    // Adds an object with a mesh filter and a renderer to the harness scene. The reference leads
    // to a component of that object, so it must not be used once the object is destroyed. A null
    // mesh may be passed; one test does so on purpose. In the parameter list, Renderer before the
    // two colons still names the engine's type, because that lookup ignores functions.
    MeshRenderer& Renderer(const std::string& name, const std::shared_ptr<Mesh>& mesh,
                           Renderer::MaterialArray materials, glm::vec3 position = glm::vec3(0.0f)) {
        GameObject& object = harness.GetScene().CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        auto* renderer = object.AddComponent<MeshRenderer>();
        renderer->SetSharedMaterials(std::move(materials));
        return *renderer;
    }
    // The camera at the origin looking along +z.
    void Collect() { collector.Collect(harness.GetScene(), glm::vec3(0.0f), glm::vec3(0, 0, 1), list); }
    // Finds the first opaque batch with this very material object, or null; translucent surfaces
    // are not searched. The pointer leads into the list, so look the batch up again after another
    // Collect().
    const SurfaceBatch* BatchOf(const std::shared_ptr<Material>& material) const {
        for (const SurfaceBatch& batch : list.Opaque()) {
            if (batch.material == material)
                return &batch;
        }
        return nullptr;
    }
};

TEST_F(SceneDraws, RenderersOfOneMeshAndMaterialShareOneBatch) {
    auto red = Colored("Red", {1, 0, 0, 1});
    Renderer("A", cube, {blue}, {1, 0, 5});
    Renderer("B", cube, {blue}, {2, 0, 5});
    Renderer("C", cube, {blue}, {3, 0, 5});
    Renderer("D", cube, {red}, {4, 0, 5});
    Collect();
    ASSERT_EQ(list.Opaque().size(), 2u);
    const SurfaceBatch* blues = BatchOf(blue);
    ASSERT_NE(blues, nullptr);
    // An assertion that stops the test, because the lines below index up to models[2].
    ASSERT_EQ(blues->models.size(), 3u);
    // Each instance is drawn where its object stands.
    EXPECT_EQ(glm::vec3(blues->models[0][3]), glm::vec3(1, 0, 5));
    // glm indexes matrices by column, so [3] is the translation. Entry 2 is C at x = 3: the
    // instances stand in the order their objects were created.
    EXPECT_EQ(glm::vec3(blues->models[2][3]), glm::vec3(3, 0, 5));
    ASSERT_NE(BatchOf(red), nullptr);
    EXPECT_EQ(BatchOf(red)->models.size(), 1u);
    EXPECT_EQ(list.OpaqueInstanceCount(), 4u);
}

TEST_F(SceneDraws, EachSubmeshTakesTheMaterialInItsOwnSlot) {
    auto red = Colored("Red", {1, 0, 0, 1});
    auto green = Colored("Green", {0, 1, 0, 1});
    const auto mesh = TwoPartMesh();
    // The drawn pairs name the submesh and the material expected for it. Their number must match
    // the batch count too, so a surplus batch fails as a missing one does.
    struct Case {
        const char* name;
        Renderer::MaterialArray materials;
        std::vector<std::pair<int32_t, std::shared_ptr<Material>>> drawn;
    };
    const std::vector<Case> cases = {
        {"one slot per submesh", {red, green}, {{0, red}, {1, green}}},
        {"a submesh without a slot is not drawn", {red}, {{0, red}}},
        {"a slot without a submesh draws nothing", {red, green, blue}, {{0, red}, {1, green}}},
        {"an empty slot leaves its submesh out", {nullptr, green}, {{1, green}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshRenderer& renderer = Renderer(c.name, mesh, c.materials);
        Collect();
        ASSERT_EQ(list.Opaque().size(), c.drawn.size());
        for (size_t i = 0; i < c.drawn.size(); ++i) {
            const auto& [submesh, material] = c.drawn[i];
            // The batch is looked up by submesh, so the order of the batches does not matter here.
            const auto found = std::find_if(list.Opaque().begin(), list.Opaque().end(),
                                            [&](const SurfaceBatch& b) { return b.submesh == submesh; });
            ASSERT_NE(found, list.Opaque().end());
            EXPECT_EQ(found->material, material);
        }
        // The cases share one scene and one mesh. Left standing, the first case's green submesh
        // would still be listed in the second case, which expects a single batch.
        harness.GetScene().DestroyImmediate(&renderer.GetGameObject());
        harness.Advance();
    }
}

TEST_F(SceneDraws, ASwappedSlotMovesARacerIntoTheStoneBatch) {
    Renderer("Racer", cube, {blue}, {0, 0, 4});
    MeshRenderer& turned = Renderer("Turned", cube, {blue}, {1, 0, 4});
    Collect();
    ASSERT_EQ(list.Opaque().size(), 1u);
    // This replaces the slots of one renderer. Both racers share the blue material, so recolouring
    // that instead would change the two together.
    turned.SetSharedMaterials({stone});
    Collect();
    ASSERT_EQ(list.Opaque().size(), 2u);
    ASSERT_NE(BatchOf(stone), nullptr);
    EXPECT_EQ(BatchOf(stone)->models.size(), 1u);
    EXPECT_EQ(glm::vec3(BatchOf(stone)->models[0][3]), glm::vec3(1, 0, 4));
    EXPECT_EQ(BatchOf(stone)->look.color, glm::vec4(0.55f, 0.55f, 0.55f, 1.0f));
    EXPECT_EQ(BatchOf(blue)->models.size(), 1u);
}

// Blending needs what lies behind to be drawn first. The three cones share mesh and material and
// still stay three entries. They are created at z 3, 30 and 12, so neither creation order nor its
// reverse gives the expected 30, 12, 3. With the camera at the origin looking along +z, depth
// equals z.
TEST_F(SceneDraws, TranslucentSurfacesAreDrawnOneByOneFarthestFirst) {
    auto cone = Colored("Cone", {1.0f, 0.09f, 0.27f, 0.25f}, "Unlit");
    Renderer("Near", cube, {cone}, {0, 0, 3});
    Renderer("Far", cube, {cone}, {0, 0, 30});
    Renderer("Middle", cube, {cone}, {0, 0, 12});
    Renderer("Solid", cube, {blue}, {0, 0, 5});
    Collect();
    EXPECT_EQ(list.Opaque().size(), 1u);
    ASSERT_EQ(list.Translucent().size(), 3u);
    EXPECT_FLOAT_EQ(list.Translucent()[0].depth, 30.0f);
    EXPECT_FLOAT_EQ(list.Translucent()[1].depth, 12.0f);
    EXPECT_FLOAT_EQ(list.Translucent()[2].depth, 3.0f);
    EXPECT_FALSE(list.Translucent()[0].look.isLit);
}

// Drawing near things first lets the depth test reject hidden pixels behind them. The objects are
// created in the opposite order, sky first, so a list left in creation order fails.
TEST_F(SceneDraws, NearSmallThingsComeBeforeTheGroundAndTheSky) {
    auto ground = Colored("Ground", {0.48f, 0.83f, 0.54f, 1});
    auto sky = Colored("Sky", {0.56f, 0.83f, 1, 1});
    Renderer("Sky", cube, {sky}, {0, 20, 140}).GetTransform().SetLocalScale({400, 120, 1});
    Renderer("Ground", cube, {ground}, {0, -0.5f, 20}).GetTransform().SetLocalScale({60, 1, 84});
    Renderer("Racer", cube, {blue}, {0, 1, 10});
    Collect();
    ASSERT_EQ(list.Opaque().size(), 3u);
    EXPECT_EQ(list.Opaque()[0].material, blue);
    EXPECT_EQ(list.Opaque()[1].material, ground);
    EXPECT_EQ(list.Opaque()[2].material, sky);
}

TEST_F(SceneDraws, InactiveDisabledAndMeshlessRenderersDrawNothing) {
    Renderer("Hidden", cube, {blue}).GetGameObject().SetActive(false);
    Renderer("Off", cube, {blue}).SetEnabled(false);
    // Built by hand, because Renderer() adds a mesh filter to every object it makes.
    harness.GetScene().CreateObject("NoFilter").AddComponent<MeshRenderer>()->SetSharedMaterials({blue});
    Renderer("NoMesh", nullptr, {blue});
    Renderer("Empty", std::make_shared<Mesh>("Empty"), {blue});
    Collect();
    EXPECT_TRUE(list.Opaque().empty());
    // One visible cube shows that the empty list above was not a collector that finds nothing; a
    // count of 1 also keeps the five others out.
    Renderer("Shown", cube, {blue});
    Collect();
    EXPECT_EQ(list.OpaqueInstanceCount(), 1u);
}

TEST_F(SceneDraws, RoundBuiltInShapesAreDrawnLowPolyAtTheirOwnSize) {
    for (PrimitiveType type :
         {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder, PrimitiveType::Cone}) {
        SCOPED_TRACE(std::string(MeshBuilder::PrimitiveName(type)));
        const std::shared_ptr<Mesh> shared = MeshBuilder::Primitive(type);
        const std::shared_ptr<Mesh>& drawn = DisplayMesh(shared);
        ASSERT_NE(drawn, shared);
        EXPECT_LE(drawn->IndexCount(), shared->IndexCount() / 2);
        EXPECT_LT(glm::length(drawn->GetBounds().size - shared->GetBounds().size), 1e-3f);
        EXPECT_TRUE(IsClosedPrimitive(*drawn));
    }
    // Boxes are low-poly already; meshes made in code are the game's own and drawn as they are.
    EXPECT_EQ(DisplayMesh(cube), cube);
    const auto custom = TwoPartMesh();
    EXPECT_EQ(DisplayMesh(custom), custom);
}

// Three materials keep the three renderers in separate batches. A scale of -1 on one axis makes
// the determinant negative and reverses the triangles' winding, so skipping back faces would
// remove the visible ones. An open mesh can be seen from both sides.
TEST_F(SceneDraws, OnlyClosedShapesThatAreNotMirroredSkipTheirBackFaces) {
    auto red = Colored("Red", {1, 0, 0, 1});
    auto green = Colored("Green", {0, 1, 0, 1});
    Renderer("Box", cube, {blue});
    Renderer("Mirrored", cube, {red}).GetTransform().SetLocalScale({-1, 1, 1});
    Renderer("Open", TwoPartMesh(), {green});
    Collect();
    EXPECT_TRUE(BatchOf(blue)->isClosed);
    EXPECT_FALSE(BatchOf(red)->isClosed);
    EXPECT_FALSE(BatchOf(green)->isClosed);
}

TEST_F(SceneDraws, ASkinnedMeshIsBakedAgainOnlyWhenItsWeightsChange) {
    auto shared = std::make_shared<Mesh>("Face");
    const std::vector<glm::vec3> vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // These are offsets from the vertices, not positions: the smile moves vertex 1 up by one and
    // leaves the others alone.
    const std::vector<glm::vec3> smile = {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}};
    const std::vector<uint32_t> triangle = {0, 1, 2};
    shared->SetVertices(vertices);
    shared->SetTriangles(triangle);
    ASSERT_TRUE(shared->AddBlendShape("Smile", smile));
    GameObject& object = harness.GetScene().CreateObject("Face");
    auto* skinned = object.AddComponent<SkinnedMeshRenderer>();
    skinned->SetSharedMesh(shared);
    skinned->SetSharedMaterials({blue});

    // No weight has been set yet, so the shared mesh itself is listed and nothing is baked.
    Collect();
    ASSERT_EQ(list.Opaque().size(), 1u);
    EXPECT_EQ(list.Opaque()[0].mesh, shared);

    skinned->SetBlendShapeWeight(0, 50.0f);
    Collect();
    // Held by shared pointer, so the mesh outlives later collections and the pointer comparisons
    // below stay meaningful. Weights run to 100: at 50, vertex 1 goes from (1, 0, 0) to (1, 0.5,
    // 0).
    const std::shared_ptr<Mesh> baked = list.Opaque()[0].mesh;
    ASSERT_NE(baked, shared);
    EXPECT_EQ(baked->Vertices()[1], glm::vec3(1, 0.5f, 0));
    const uint64_t version = baked->Version();

    // Nothing changed since the last collection, so both the mesh and its version must stay.
    Collect();
    EXPECT_EQ(list.Opaque()[0].mesh, baked);
    EXPECT_EQ(baked->Version(), version);

    // A new weight bakes into the same mesh object, so the pointer alone does not tell that the
    // vertices moved; the version does.
    skinned->SetBlendShapeWeight(0, 100.0f);
    Collect();
    EXPECT_EQ(list.Opaque()[0].mesh, baked);
    EXPECT_NE(baked->Version(), version);
    EXPECT_EQ(baked->Vertices()[1], glm::vec3(1, 1, 0));
}

TEST_F(SceneDraws, ParticleEffectsAreListedWhileTheyHaveParticles) {
    GameObject& object = harness.GetScene().CreateObject("Burst");
    auto* effect = object.AddComponent<ParticleSystem>();
    // With no start on activation and a rate of zero, particles can come from Emit() alone. The
    // step before the first Collect() gives an unwanted emission time to show.
    effect->isPlayingOnActivate = false;
    effect->rateOverTime = 0.0f;
    object.AddComponent<ParticleSystemRenderer>()->SetSharedMaterials(
        {Colored("Flake", {1, 1, 1, 1}, "Particle")});
    harness.Advance();
    Collect();
    EXPECT_TRUE(list.Particles().empty());
    effect->Emit(12);
    Collect();
    // Twelve particles make one entry, since the list holds effects and not single particles.
    ASSERT_EQ(list.Particles().size(), 1u);
    EXPECT_EQ(list.Particles()[0].system, effect);
    EXPECT_FALSE(list.Particles()[0].look.isLit);
}

}  // namespace
}  // namespace engine
