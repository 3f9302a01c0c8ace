// Renderer helpers: exchanging a material in the renderer's own array, colours by the two colour
// properties, and blend-shape weights by index and by name on present, absent and destroyed renderers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_extensions/extensions/renderer_extensions.h"
#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

namespace CoreExtensions {
namespace {

using RE = RendererExtensions;

// Checks three groups of helpers: exchanging a material on a mesh renderer, setting colours on
// bare materials, and reading and writing blend-shape weights on a skinned renderer. The material
// tests keep their own pointers to the assets, so pointer equality tells an asset from a
// renderer's copy, and a log capture shows whether a call was refused. The blend-shape tests write
// and read through the helpers, and ask the renderer directly where a helper would answer zero
// anyway.
class ChangeMaterialTest : public ::testing::Test {
protected:
    engine::Harness harness;
    engine::MeshRenderer* renderer = nullptr;
    std::shared_ptr<engine::Material> body = std::make_shared<engine::Material>("Body");
    std::shared_ptr<engine::Material> face = std::make_shared<engine::Material>("Face");
    std::shared_ptr<engine::Material> stone = std::make_shared<engine::Material>("Stone");

    void SetUp() override {
        // Different colours let a copy be recognised by its look once it is no longer the same
        // object.
        body->SetColor("_Color", {1, 0, 0, 1});
        face->SetColor("_Color", {0, 1, 0, 1});
        renderer = harness.GetScene().CreateObject("Racer").AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterials({body, face});
    }
};

TEST_F(ChangeMaterialTest, AnIndexPastTheEndLogsAndLeavesBothMaterialsAsTheyWere) {
    engine::LogCapture log;
    // Two materials fill slots 0 and 1, so 2 is the first index past the end.
    RE::ChangeMaterial(*renderer, stone, 2);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Renderer doesn't have a material at 2"});
    // Counts lines of every level, so the error is also the only thing logged.
    EXPECT_EQ(log.Lines().size(), 1u);
    ASSERT_EQ(renderer->MaterialCount(), 2u);
    // The array went through the renderer's own instances and was assigned back: copies of the two, with
    // their looks, while the assets stay untouched.
    EXPECT_EQ(renderer->SharedMaterials()[0]->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(renderer->SharedMaterials()[1]->GetColor("_Color"), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(renderer->SharedMaterials()[0]->Name(), "Body (Instance)");
    EXPECT_EQ(body->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
    for (const auto& material : renderer->SharedMaterials())
        EXPECT_NE(material, stone);
}

TEST_F(ChangeMaterialTest, AnIndexInsidePutsTheGivenMaterialItselfInThatSlot) {
    engine::LogCapture log;
    RE::ChangeMaterial(*renderer, stone, 1);
    EXPECT_TRUE(log.Lines().empty());
    // Pointer equality: the slot holds the given asset and no copy of it. Slot 0 was not named in
    // the call, yet it becomes an instance because the whole array is read as instances and
    // assigned back.
    EXPECT_EQ(renderer->SharedMaterials()[1], stone);
    EXPECT_TRUE(renderer->IsInstance(0));
    // The default index is 0.
    RE::ChangeMaterial(*renderer, face);
    // The second exchange reads the array as instances again, so the stone put into slot 1 as an
    // asset is now replaced there by a copy, which its name shows.
    EXPECT_EQ(renderer->SharedMaterials()[0], face);
    EXPECT_EQ(renderer->SharedMaterials()[1]->Name(), "Stone (Instance)");
}

TEST_F(ChangeMaterialTest, ANegativeIndexIsRefusedTheSameWay) {
    engine::LogCapture log;
    // The message prints -1 as given, not wrapped to a large unsigned number.
    RE::ChangeMaterial(*renderer, stone, -1);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Renderer doesn't have a material at -1"});
    EXPECT_EQ(renderer->MaterialCount(), 2u);
}

TEST_F(ChangeMaterialTest, ARendererWithoutMaterialsHasNoSlotZero) {
    // With an empty array even the default index 0 is out of range.
    renderer->SetSharedMaterials({});
    engine::LogCapture log;
    RE::ChangeMaterial(*renderer, stone);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Renderer doesn't have a material at 0"});
    EXPECT_EQ(renderer->MaterialCount(), 0u);
}

TEST(SetColorTest, TheBaseColourWinsOverTheColourWhenTheMaterialHasIt) {
    const glm::vec4 red{1, 0, 0, 1};
    const glm::vec4 blue{0, 0, 1, 1};
    engine::Material both;
    // Both start blue, so the one that turns red is the one written.
    both.SetColor("_BaseColor", blue);
    both.SetColor("_Color", blue);
    RE::SetColor(both, red);
    EXPECT_EQ(both.GetColor("_BaseColor"), red);
    EXPECT_EQ(both.GetColor("_Color"), blue);

    // Without "_BaseColor", "_Color" is set, even on a material that lacks it too.
    engine::Material neither;
    RE::SetColor(neither, red);
    EXPECT_EQ(neither.GetColor("_Color"), red);
    EXPECT_FALSE(neither.HasProperty("_BaseColor"));
    // The helper's ready-made ids must equal those the engine gives for the names, or the calls
    // above would reach other properties.
    EXPECT_EQ(RE::ColorProperty, engine::Material::PropertyToId("_Color"));
    EXPECT_EQ(RE::BaseColorProperty, engine::Material::PropertyToId("_BaseColor"));
}

TEST(SetColorTest, NamedAndNumberedFormsSetOnlyAPropertyTheMaterialHas) {
    const glm::vec4 green{0, 1, 0, 1};
    engine::Material material;
    // Setting the colour once makes the property exist; a value of all zeros still counts as
    // having it.
    material.SetColor("_Tint", glm::vec4(0.0f));
    RE::SetColor(material, "_Tint", green);
    // Neither the name nor the id form creates a missing property, whereas the form without a
    // property falls back to creating "_Color".
    RE::SetColor(material, "_Missing", green);
    RE::SetColor(material, engine::Material::PropertyToId("_AlsoMissing"), green);
    EXPECT_EQ(material.GetColor("_Tint"), green);
    EXPECT_FALSE(material.HasProperty("_Missing"));
    EXPECT_FALSE(material.HasProperty("_AlsoMissing"));
    RE::SetColor(material, engine::Material::PropertyToId("_Tint"), glm::vec4(1.0f));
    EXPECT_EQ(material.GetColor("_Tint"), glm::vec4(1.0f));
}

class BlendShapeTest : public ::testing::Test {
protected:
    engine::Harness harness;
    engine::SkinnedMeshRenderer* renderer = nullptr;

    void SetUp() override {
        auto mesh = std::make_shared<engine::Mesh>("Face");
        engine::MeshBuilder::Quad(*mesh);
        // One offset per vertex, so the quad has to be built before its vertices are counted.
        const std::vector<glm::vec3> offsets(mesh->VertexCount(), glm::vec3(0, 0.1f, 0));
        // The order of adding gives the indexes used below: "Smile" is 0 and "Blink" is 1.
        mesh->AddBlendShape("Smile", offsets);
        mesh->AddBlendShape("Blink", offsets);
        renderer = harness.GetScene().CreateObject("Head").AddComponent<engine::SkinnedMeshRenderer>();
        renderer->SetSharedMesh(mesh);
    }
};

TEST_F(BlendShapeTest, ByIndexClampsTo100ByNameKeepsTheWeightAsGiven) {
    // 150 is cut to 100, and -5 below is raised to 0.
    RE::SetBlendShapeWeight(renderer, 0, 150.0f);
    EXPECT_EQ(RE::GetBlendShapeWeight(renderer, 0), 100.0f);
    RE::SetBlendShapeWeight(renderer, 0, -5.0f);
    EXPECT_EQ(RE::GetBlendShapeWeight(renderer, 0), 0.0f);
    RE::SetBlendShapeWeight(renderer, "Blink", 150.0f);
    EXPECT_EQ(RE::GetBlendShapeWeight(renderer, "Blink"), 150.0f);
    // Index 1 is "Blink", so reading by index returns the stored 150 too: the clamp belongs to
    // writing by index, not to reading.
    EXPECT_EQ(RE::GetBlendShapeWeight(renderer, 1), 150.0f);
}

TEST_F(BlendShapeTest, NamesAreExactAndUnknownOnesOrBadIndexesGiveNothing) {
    // Starts at a value neither lookup gives, so the 1 proves that the output was written.
    int32_t index = 7;
    RE::GetBlendShapeIndex(renderer, "Blink", index);
    EXPECT_EQ(index, 1);
    // Only the case differs; the miss overwrites the earlier 1 with -1 instead of leaving it.
    RE::GetBlendShapeIndex(renderer, "blink", index);
    EXPECT_EQ(index, -1);

    RE::SetBlendShapeWeight(renderer, "Frown", 50.0f);
    // The valid indexes are 0 and 1, so 2 and -1 lie just outside at either end.
    RE::SetBlendShapeWeight(renderer, 2, 50.0f);
    RE::SetBlendShapeWeight(renderer, -1, 50.0f);
    EXPECT_EQ(RE::GetBlendShapeWeight(renderer, "Frown"), 0.0f);
    EXPECT_EQ(RE::GetBlendShapeWeight(renderer, -1), 0.0f);
    EXPECT_EQ(RE::GetBlendShapeWeight(renderer, 2), 0.0f);
    // The refused writes of 50 did not land on one of the real shapes either.
    EXPECT_EQ(RE::GetBlendShapeWeight(renderer, 0), 0.0f);
    EXPECT_EQ(RE::GetBlendShapeWeight(renderer, 1), 0.0f);
}

TEST_F(BlendShapeTest, AbsentOrDestroyedRenderersAreLeftAloneAndAnswerZero) {
    // A weight other than zero, so the zeros after the destruction can't be the stored value.
    RE::SetBlendShapeWeight(renderer, 0, 40.0f);
    int32_t index = 5;
    RE::GetBlendShapeIndex(nullptr, "Smile", index);
    EXPECT_EQ(index, -1);
    RE::SetBlendShapeWeight(nullptr, 0, 10.0f);
    RE::SetBlendShapeWeight(nullptr, "Smile", 10.0f);
    EXPECT_EQ(RE::GetBlendShapeWeight(nullptr, 0), 0.0f);
    EXPECT_EQ(RE::GetBlendShapeWeight(nullptr, "Smile"), 0.0f);

    harness.GetScene().DestroyImmediate(&renderer->GetGameObject());
    // Its memory waits for the end of the frame; the helpers must not touch it meanwhile.
    RE::SetBlendShapeWeight(renderer, 0, 90.0f);
    RE::SetBlendShapeWeight(renderer, "Smile", 90.0f);
    EXPECT_EQ(RE::GetBlendShapeWeight(renderer, 0), 0.0f);
    EXPECT_EQ(RE::GetBlendShapeWeight(renderer, "Smile"), 0.0f);
    RE::GetBlendShapeIndex(renderer, "Smile", index);
    EXPECT_EQ(index, -1);
    // Bypasses the helpers: the stored weight is still 40, so neither write of 90 got through. No
    // frame may pass before this read.
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 40.0f);
}

TEST_F(BlendShapeTest, ARendererWithoutAMeshHasNoBlendShapes) {
    // Index 0 was valid with the mesh; without one there is no shape to hold the weight, and the
    // write is dropped.
    renderer->SetSharedMesh(nullptr);
    int32_t index = 0;
    RE::GetBlendShapeIndex(renderer, "Smile", index);
    EXPECT_EQ(index, -1);
    RE::SetBlendShapeWeight(renderer, 0, 10.0f);
    EXPECT_EQ(RE::GetBlendShapeWeight(renderer, 0), 0.0f);
}

}  // namespace
}  // namespace CoreExtensions
