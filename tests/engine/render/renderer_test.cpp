// Renderers: the shared material array against the renderer's own instances, meshes and materials named
// in scene files, cloning, skinned meshes with blend shapes, and world bounds.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/render/asset_reference.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_components.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// Tests how renderers hold materials and meshes, first through objects built in code and then
// through scene text. The material tests start from two renderers that share one material, so a
// copy or edit made through one can be compared with what the other still holds. The scene tests
// register the render components, load JSON, and look at the resulting objects, the captured log
// lines or the saved names. Reading the shared array hands out the materials as they are, while
// asking for a renderer's own materials swaps copies into its slots, so the order of those calls
// matters in these tests.
class RendererMaterials : public ::testing::Test {
protected:
    Harness harness;
    MeshRenderer* first = nullptr;
    MeshRenderer* second = nullptr;
    std::shared_ptr<Material> paint = std::make_shared<Material>("Paint");
    std::shared_ptr<Material> trim = std::make_shared<Material>("Trim");
    const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1.0f};

    // Paint sits in slot 0 of both renderers and trim only in slot 1 of the first. That overlap
    // lets the tests tell a change to the asset from a change to one renderer's copy.
    void SetUp() override {
        paint->SetColor("_Color", grey);
        first = harness.GetScene().CreateObject("First").AddComponent<MeshRenderer>();
        second = harness.GetScene().CreateObject("Second").AddComponent<MeshRenderer>();
        first->SetSharedMaterials({paint, trim});
        second->SetSharedMaterials({paint});
    }
};

TEST_F(RendererMaterials, TheSharedArrayHoldsTheAssetsThemselves) {
    EXPECT_EQ(first->SharedMaterials(), (Renderer::MaterialArray{paint, trim}));
    EXPECT_EQ(second->SharedMaterial(), paint);
    EXPECT_FALSE(first->IsInstance(0));
    // An edit of a shared material shows on every renderer that holds it.
    paint->SetColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(second->SharedMaterial()->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(first->SharedMaterials()[0]->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
}

TEST_F(RendererMaterials, TheFirstAccessToInstancesCopiesEverySlotForThisRendererAlone) {
    // This call has a side effect: it replaces the renderer's slots with copies, so every check on
    // the first renderer below sees the state after the copy.
    const Renderer::MaterialArray instances = first->Materials();
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_NE(instances[0], paint);
    EXPECT_NE(instances[1], trim);
    EXPECT_EQ(instances[0]->Name(), "Paint (Instance)");
    EXPECT_EQ(instances[0]->GetColor("_Color"), grey);
    // A copy carries the id of the renderer it was made for. The same material in another
    // renderer's slot therefore does not count as that renderer's instance.
    EXPECT_EQ(instances[0]->InstanceOwner(), first->InstanceId());
    EXPECT_TRUE(first->IsInstance(0));
    EXPECT_TRUE(first->IsInstance(1));
    // From now on the renderer holds its instances; the assets and the other renderer are untouched.
    EXPECT_EQ(first->SharedMaterials(), instances);
    EXPECT_EQ(second->SharedMaterial(), paint);

    // Blue goes into the copy only. The asset must stay grey, and so must the second renderer,
    // which still holds the asset.
    instances[0]->SetColor("_Color", {0, 0, 1, 1});
    EXPECT_EQ(paint->GetColor("_Color"), grey);
    EXPECT_EQ(second->SharedMaterial()->GetColor("_Color"), grey);
}

TEST_F(RendererMaterials, LaterAccessesReturnTheSameInstances) {
    const Renderer::MaterialArray instances = first->Materials();
    // The version is read after the first access has made the copies, so the check covers later
    // accesses only: neither Materials() nor GetMaterial() may raise it when there is nothing left
    // to copy.
    const uint64_t version = first->MaterialsVersion();
    EXPECT_EQ(first->Materials(), instances);
    EXPECT_EQ(first->GetMaterial(), instances[0]);
    EXPECT_EQ(first->MaterialsVersion(), version);
}

TEST_F(RendererMaterials, GetMaterialCopiesOnlyTheFirstSlot) {
    const auto own = first->GetMaterial();
    EXPECT_NE(own, paint);
    EXPECT_TRUE(first->IsInstance(0));
    // Slot 1 must still hold the trim asset itself, which shows that the copy is made per slot
    // here and not for the whole array.
    EXPECT_EQ(first->SharedMaterials()[1], trim);
}

TEST_F(RendererMaterials, AnotherRenderersInstanceIsCopiedAgainAndNullSlotsStayNull) {
    const auto firstOwn = first->Materials();
    // The first renderer's instance goes into the second renderer's shared array. It is already a
    // copy, but its owner is the other renderer, so Materials() has to copy it once more. The null
    // entry checks that an empty slot is passed over and keeps its position.
    second->SetSharedMaterials({firstOwn[0], nullptr});
    const auto secondOwn = second->Materials();
    EXPECT_NE(secondOwn[0], firstOwn[0]);
    EXPECT_EQ(secondOwn[0]->InstanceOwner(), second->InstanceId());
    EXPECT_EQ(secondOwn[1], nullptr);
}

TEST_F(RendererMaterials, AssigningAnArrayPutsItsMaterialsInAsTheyAre) {
    // This is a local array, so replacing its entry changes nothing on the renderer until
    // SetMaterials hands the array back.
    auto instances = first->Materials();
    instances[1] = paint;
    first->SetMaterials(instances);
    EXPECT_EQ(first->SharedMaterials()[1], paint);
    EXPECT_FALSE(first->IsInstance(1));
    // Slot 0 went back in unchanged and still belongs to this renderer, so it remains an instance,
    // while the asset put in slot 1 is not copied on assignment.
    EXPECT_TRUE(first->IsInstance(0));
}

TEST_F(RendererMaterials, InstancesGoWithTheirRenderer) {
    // A weak pointer watches the instance without keeping it alive; a shared pointer held here
    // would make the expiry check fail.
    std::weak_ptr<Material> instance = first->GetMaterial();
    harness.GetScene().Destroy(&first->GetGameObject());
    // The frame after Destroy lets the renderer go, and its hold on the instance with it. Paint
    // survives because the fixture and the second renderer still hold it.
    harness.Advance();
    EXPECT_TRUE(instance.expired());
    EXPECT_EQ(second->SharedMaterial(), paint);
}

class RenderScene : public ::testing::Test {
protected:
    Harness harness;
    // Scene text names components by type, so the render components are registered before any test
    // loads a scene.
    void SetUp() override { RegisterRenderComponents(harness.Components()); }
};

TEST_F(RenderScene, FilesNameBuiltInMeshesAndMaterialAssets) {
    LogCapture log;
    ASSERT_TRUE(harness.LoadSceneText(R"({"objects": [
        {"name": "Floor", "components": [
            {"type": "MeshFilter", "mesh": "Plane"},
            {"type": "MeshRenderer", "materials": ["ground", "stone"]}]},
        {"name": "Rock", "components": [
            {"type": "MeshFilter", "mesh": "Sphere"},
            {"type": "MeshRenderer", "materials": ["stone"]}]}]})"));
    EXPECT_TRUE(log.Lines().empty());
    auto* floor = harness.Find<MeshRenderer>("Floor");
    auto* rock = harness.Find<MeshRenderer>("Rock");
    ASSERT_TRUE(floor && rock);
    EXPECT_EQ(floor->ShownMesh(), MeshBuilder::Primitive(PrimitiveType::Plane));
    ASSERT_EQ(floor->MaterialCount(), 2u);
    EXPECT_EQ(floor->SharedMaterials()[0]->AssetName(), "ground");
    // One asset, shared by both renderers.
    EXPECT_EQ(floor->SharedMaterials()[1], rock->SharedMaterial());

    // Saving writes the names back.
    const nlohmann::json saved = SceneFile::Save({&floor->GetGameObject()});
    // The indices follow the loaded order: component 0 is the mesh filter and component 1 the
    // renderer.
    EXPECT_EQ(saved["objects"][0]["components"][1]["materials"], nlohmann::json::array({"ground", "stone"}));
    EXPECT_EQ(saved["objects"][0]["components"][0]["mesh"], "Plane");
}

// A level that loaded with a mesh or material missing would play with invisible pieces; such a file is
// refused whole, with the file, object and field in its one line.
TEST_F(RenderScene, AFileNamingAnUnknownMeshOrMaterialIsRefusedWhole) {
    // The not-found message ends with the folder that was searched, so the expected line is built
    // from the asset directory of the running build.
    const std::string materials = (std::filesystem::path(STONESPRINT_ASSETS_DIR) / "materials").string();
    // Each case pairs the JSON of one faulty component with the exact line it must log. In the
    // second case the bad name follows a good one, so the field reads materials[1], counted from
    // zero.
    const struct {
        const char* components;
        std::string line;
    } cases[] = {
        {R"({"type": "MeshFilter", "mesh": "Teapot"})",
         "level.json: object 'Rack/Thing': component 'MeshFilter': field 'mesh': mesh 'Teapot' is not a "
         "built-in mesh (Cube, Sphere, Capsule, Cylinder, Cone, Plane, Quad)"},
        {R"({"type": "MeshRenderer", "materials": ["stone", "no_such_material"]})",
         "level.json: object 'Rack/Thing': component 'MeshRenderer': field 'materials[1]': material "
         "'no_such_material' cannot be loaded (Resource 'no_such_material' not found in " +
             materials + ")"},
        {R"({"type": "MeshRenderer", "materials": ["../scenes/main"]})",
         "level.json: object 'Rack/Thing': component 'MeshRenderer': field 'materials[0]': material "
         "'../scenes/main' cannot be loaded (Resource name '../scenes/main' leaves the resources folder; "
         "refused)"},
        {R"({"type": "MeshRenderer", "materials": ["$material:999999"]})",
         "level.json: object 'Rack/Thing': component 'MeshRenderer': field 'materials[0]': material "
         "reference '$material:999999' names no live material"},
        {R"({"type": "SkinnedMeshRenderer", "mesh": "$mesh:999999"})",
         "level.json: object 'Rack/Thing': component 'SkinnedMeshRenderer': field 'mesh': mesh reference "
         "'$mesh:999999' names no live mesh"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.components);
        // This object is there before the load. A live count of 1 afterwards shows both that
        // nothing of the refused file stays behind and that the refusal leaves existing objects
        // alone.
        harness.GetScene().CreateObject("AlreadyHere");
        LogCapture log;

        // The component sits in a child so that the message has to give the whole path,
        // Rack/Thing. The second argument is the file name that opens the line.
        EXPECT_FALSE(harness.LoadSceneText(R"({"objects": [{"name": "Rack", "children": [{"name": "Thing",
            "components": [)" + std::string(testCase.components) +
                                               "]}]}]}",
                                           "level.json"));

        EXPECT_EQ(log.Errors(), std::vector<std::string>{testCase.line});
        harness.Advance();
        EXPECT_EQ(harness.GetScene().LiveObjectCount(), 1u);
        // Clears the scene for the next case; with the old object left in place, the next count
        // would be 2.
        harness.GetScene().DestroyAll();
        harness.Advance();
    }
}

// The logging forms say what the quiet ones put in `problem`, as a line of its own, for meshes and
// materials alike.
TEST_F(RenderScene, NamesResolvedInCodeGiveOneErrorLineAndNothing) {
    const std::string materials = (std::filesystem::path(STONESPRINT_ASSETS_DIR) / "materials").string();
    LogCapture log;
    EXPECT_EQ(AssetReference::ToMesh("Teapot"), nullptr);
    EXPECT_EQ(AssetReference::ToMaterial("$material:999999"), nullptr);
    EXPECT_EQ(AssetReference::ToMaterial("no_such_material"), nullptr);
    EXPECT_EQ(AssetReference::ToMesh(""), nullptr);
    EXPECT_EQ(AssetReference::ToMaterial(""), nullptr);
    EXPECT_NE(AssetReference::ToMesh("Cube"), nullptr);
    EXPECT_NE(AssetReference::ToMaterial("stone"), nullptr);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "Mesh 'Teapot' is not a built-in mesh (Cube, Sphere, Capsule, Cylinder, Cone, Plane, Quad)",
                  "Material reference '$material:999999' names no live material",
                  "Material 'no_such_material' cannot be loaded (Resource 'no_such_material' not found in " +
                      materials + ")"}));
    // The string starts out filled, so the exact comparison below shows that a failing lookup
    // replaces the old text and does not append to it.
    std::string problem = "left from before";
    EXPECT_EQ(AssetReference::FindMaterial("$material:999999", &problem), nullptr);
    // The quiet form starts in lower case because the scene loader puts it after the field name;
    // the logged form of the same message starts with a capital.
    EXPECT_EQ(problem, "material reference '$material:999999' names no live material");
    EXPECT_NE(AssetReference::FindMesh("Cube", &problem), nullptr);
    EXPECT_EQ(problem, "") << "a reference that resolves leaves no problem behind";
}

TEST_F(RenderScene, AClonePointsAtTheSameMeshAndMaterialsAndMakesItsOwnInstances) {
    GameObject& source = harness.GetScene().CreateObject("Cone");
    auto* filter = source.AddComponent<MeshFilter>();
    // This mesh and the "Code" material below are made on the spot, so the clone has to point at
    // the live objects themselves and cannot rely on an asset name.
    auto mesh = std::make_shared<Mesh>("Rebuilt");
    MeshBuilder::Cone(*mesh);
    filter->SetSharedMesh(mesh);
    auto* renderer = source.AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials({MaterialLibrary::Load("vision_cone"), std::make_shared<Material>("Code")});
    // The source makes its instances before the clone is taken, so it is these copies, not the
    // original materials, that the clone finds in its slots.
    const auto instances = renderer->Materials();

    LogCapture log;
    GameObject* copy = harness.GetRuntime().Clone(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->SharedMesh(), mesh);
    auto* copyRenderer = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(copyRenderer->SharedMaterials(), instances);
    // The clone holds the source's instances but does not own them. Its first Materials() call
    // therefore copies them again, and the name gains a second suffix: "vision_cone (Instance)"
    // becomes "vision_cone (Instance) (Instance)".
    EXPECT_FALSE(copyRenderer->IsInstance(0));
    const auto copyInstances = copyRenderer->Materials();
    EXPECT_NE(copyInstances[0], instances[0]);
    EXPECT_EQ(copyInstances[0]->Name(), "vision_cone (Instance) (Instance)");
}

TEST_F(RenderScene, SkinnedRenderersLoadTheirWeightsAndBakeTheShapes) {
    ASSERT_TRUE(harness.LoadSceneText(R"({"objects": [
        {"name": "Face", "components": [
            {"type": "SkinnedMeshRenderer", "mesh": "Quad", "blendShapeWeights": [50]}]}]})"));
    auto* face = harness.Find<SkinnedMeshRenderer>("Face");
    ASSERT_NE(face, nullptr);
    // The shared quad has no blend shapes: give the renderer a mesh that has one.
    auto mesh = MeshBuilder::Primitive(PrimitiveType::Quad)->Clone();
    // A quad has four vertices, so the shape needs four offsets, each moving its vertex by -2
    // along z at full weight.
    mesh->AddBlendShape("Puff", std::vector<glm::vec3>(4, glm::vec3(0, 0, -2)));
    face->SetSharedMesh(mesh);
    // The weight of 50 came from the scene text, before the mesh had any shape, and must survive
    // the change of mesh. Index 1 lies past the only shape and reads as 0.
    EXPECT_EQ(face->GetBlendShapeWeight(0), 50.0f);
    EXPECT_EQ(face->GetBlendShapeWeight(1), 0.0f);
    // A weight above 100 is kept as given, not clamped.
    face->SetBlendShapeWeight(0, 150.0f);
    EXPECT_EQ(face->GetBlendShapeWeight(0), 150.0f);
    // Weights are percentages: 25 applies a quarter of the -2 offset, so each baked vertex must
    // lie 0.5 below its source in z.
    face->SetBlendShapeWeight(0, 25.0f);

    Mesh baked;
    face->BakeMesh(baked);
    ASSERT_EQ(baked.VertexCount(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(baked.Vertices()[i].z, mesh->Vertices()[i].z - 0.5f, 1e-6f);
    EXPECT_EQ(baked.IndexCount(), mesh->IndexCount());
}

TEST_F(RenderScene, WorldBoundsFollowTheTransform) {
    GameObject& box = harness.GetScene().CreateObject("Box");
    box.AddComponent<MeshFilter>()->SetSharedMesh(MeshBuilder::Primitive(PrimitiveType::Cube));
    auto* renderer = box.AddComponent<MeshRenderer>();
    box.GetTransform().SetPosition({10, 0, 0});
    box.GetTransform().SetLocalScale({2, 1, 1});
    // The scale makes the box 2 long in x and 1 in y and z. The quarter turn about y then lays the
    // long side along z, so the world size must be 1 in x and 2 in z, around the moved center.
    box.GetTransform().SetEulerAngles({0, 90, 0});
    const Bounds bounds = renderer->WorldBounds();
    EXPECT_NEAR(bounds.center.x, 10.0f, 1e-5f);
    EXPECT_NEAR(bounds.size.x, 1.0f, 1e-5f);
    EXPECT_NEAR(bounds.size.z, 2.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
