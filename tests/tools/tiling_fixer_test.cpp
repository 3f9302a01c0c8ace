// Texture tiling that follows a stretched piece's size: set once before its first frame on the renderer's
// own instance of one material, from the local x and z scale; a bad material index changes nothing.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_components.h"
#include "tools/register_level_dressing_components.h"
#include "tools/tiling_fixer.h"

namespace tools {
namespace {

// A floor piece with two materials; `fixer` holds the TilingFixer's fields.
std::string FloorScene(const std::string& scale, const std::string& fixer) {
    // Both arguments are pasted in as raw JSON. `fixer` follows the meshRenderer field, so when
    // not empty it must begin with a comma. In the materials list "default" is index 0 and
    // "ground" is index 1.
    return R"({ "objects": [ { "name": "Floor", "scale": )" + scale + R"(,
      "components": [ { "type": "MeshRenderer", "materials": ["default", "ground"] },
                      { "type": "TilingFixer", "meshRenderer": "Floor")" +
           fixer + R"( } ] } ] })";
}

// Asks TilingFixer for the texture property instead of repeating it, so the tests read the same
// one the component names.
glm::vec2 MainTexScale(const std::shared_ptr<engine::Material>& material) {
    return material->GetTextureScale(TilingFixer::MainTex());
}

class TilingFixerTest : public ::testing::Test {
protected:
    // The component types have to be registered before Load, because the scene text refers to them
    // by type name.
    void SetUp() override {
        engine::RegisterRenderComponents(harness.Components());
        RegisterLevelDressingComponents(harness.Components());
    }
    // Gives null when the scene does not load, so callers assert on the result before using it.
    engine::MeshRenderer* Load(const std::string& scale, const std::string& fixer = "") {
        if (!harness.LoadSceneText(FloorScene(scale, fixer)))
            return nullptr;
        return harness.Find<engine::MeshRenderer>("Floor");
    }
    engine::Harness harness;
};

struct TilingCase {
    std::string name;
    std::string scale;
    std::string fixer;  // extra fields
    // The index of the material expected to change, which has to agree with any materialIndex
    // given in `fixer`.
    size_t slot;
    glm::vec2 tiling;
};

void PrintTo(const TilingCase& c, std::ostream* out) {
    *out << c.name;
}

class Tiling : public TilingFixerTest, public ::testing::WithParamInterface<TilingCase> {};

TEST_P(Tiling, FollowsTheLocalXAndZScale) {
    const TilingCase& c = GetParam();
    engine::MeshRenderer* renderer = Load(c.scale, c.fixer);
    ASSERT_NE(renderer, nullptr);
    // Held from before the first frame, because the slot will hold the renderer's own instance
    // afterwards and the asset could no longer be reached through it.
    const std::shared_ptr<engine::Material> asset = renderer->SharedMaterials()[c.slot];
    const glm::vec2 assetTiling = MainTexScale(asset);
    // Without this the case would prove nothing: an asset that already had the expected tiling
    // would pass with the fixer doing no work.
    ASSERT_NE(assetTiling, c.tiling);
    harness.Advance();
    ASSERT_TRUE(renderer->IsInstance(c.slot));
    const glm::vec2 tiling = MainTexScale(renderer->SharedMaterials()[c.slot]);
    EXPECT_FLOAT_EQ(tiling.x, c.tiling.x);
    EXPECT_FLOAT_EQ(tiling.y, c.tiling.y);
    // The shared asset keeps its own tiling.
    EXPECT_EQ(MainTexScale(asset), assetTiling);
}

// The expected tiling is the tiling at scale one times the local x and z scale. With the default
// of 10 by 10, scale [2, 1, 3] gives 20 and 30; with oneScaleTiling [4, 2], scale [0.5, 9, 1]
// gives 4 * 0.5 = 2 and 2 * 1 = 2. The first two cases set no materialIndex and expect slot 1, the
// default.
INSTANTIATE_TEST_SUITE_P(
    Pieces, Tiling,
    ::testing::Values(
        TilingCase{"floor_2_1_3", "[2, 1, 3]", "", 1, {20.0f, 30.0f}},
        // The y scale plays no part.
        TilingCase{"tall_wall", "[0.5, 9, 1]", R"(, "oneScaleTiling": [4, 2])", 1, {2.0f, 2.0f}},
        TilingCase{"first_material", "[3, 1, 1]", R"(, "materialIndex": 0)", 0, {30.0f, 10.0f}}),
    [](const ::testing::TestParamInfo<TilingCase>& info) { return info.param.name; });

TEST_F(TilingFixerTest, IsSetOnceBeforeTheFirstFrame) {
    engine::MeshRenderer* renderer = Load("[2, 1, 3]");
    ASSERT_NE(renderer, nullptr);
    // Loading alone must not make an instance; that waits for the first frame.
    EXPECT_FALSE(renderer->IsInstance(1));
    harness.Advance();
    // A tiling that kept following the scale would become 50 by 50 in the frames below, so the
    // unchanged 20 by 30 shows that it is set once.
    renderer->GetTransform().SetLocalScale({5, 1, 5});
    harness.Advance(3);
    EXPECT_EQ(MainTexScale(renderer->SharedMaterials()[1]), glm::vec2(20, 30));
}

struct BadIndexCase {
    int32_t index;
    std::string line;
};

void PrintTo(const BadIndexCase& c, std::ostream* out) {
    *out << "index " << c.index;
}

class BadIndex : public TilingFixerTest, public ::testing::WithParamInterface<BadIndexCase> {};

TEST_P(BadIndex, LogsOneErrorAndChangesNothing) {
    engine::MeshRenderer* renderer =
        Load("[2, 1, 3]", R"(, "materialIndex": )" + std::to_string(GetParam().index));
    ASSERT_NE(renderer, nullptr);
    const engine::Renderer::MaterialArray before = renderer->SharedMaterials();
    // Capturing starts after the load, so only what the frames log is counted.
    engine::LogCapture log;
    // Two frames, so that an error repeated on the second would show up as an extra line.
    harness.Advance(2);
    EXPECT_EQ(log.Lines(), (std::vector<engine::LogLine>{{engine::LogLevel::Error, GetParam().line}}));
    EXPECT_EQ(renderer->SharedMaterials(), before);  // no instances made, the assets untouched
}

// With two materials the valid indices are 0 and 1; these cases are the nearest values outside on
// either side.
INSTANTIATE_TEST_SUITE_P(
    Indices, BadIndex,
    ::testing::Values(
        BadIndexCase{
            2, "TilingFixer on 'Floor': material index 2 is out of range, the renderer has 2 materials"},
        BadIndexCase{
            -1, "TilingFixer on 'Floor': material index -1 is out of range, the renderer has 2 materials"}),
    [](const ::testing::TestParamInfo<BadIndexCase>& info) {
        // Test names can't hold a minus sign, so -1 becomes "index_minus_1".
        return info.param.index < 0 ? "index_minus_" + std::to_string(-info.param.index)
                                    : "index_" + std::to_string(info.param.index);
    });

TEST_F(TilingFixerTest, WithoutARendererLogsOneErrorAndCarriesOn) {
    ASSERT_TRUE(harness.LoadSceneText(
        R"({ "objects": [ { "name": "Bare", "components": [ { "type": "TilingFixer" } ] } ] })"));
    engine::LogCapture log;
    harness.Advance(2);
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"TilingFixer on 'Bare': no mesh renderer to set the tiling of"});
}

// In the editor the renderer on the same object is taken, as editing the component there does.
TEST(TilingFixerEditor, TakesTheRendererOnItsObject) {
    engine::Harness harness;  // for its data folder
    engine::RuntimeOptions options;
    options.dataDirectory = harness.DataDirectory();
    // Set before the Runtime is constructed from these options, and so before the scene is loaded
    // into it.
    options.isEditor = true;
    engine::Runtime editor(options);
    engine::RegisterRenderComponents(editor.Components());
    RegisterLevelDressingComponents(editor.Components());
    // The TilingFixer here names no meshRenderer, so the reference checked below can't have come
    // from the scene text.
    const auto document = nlohmann::json::parse(R"({ "objects": [ { "name": "Floor", "scale": [2, 1, 3],
      "components": [ { "type": "MeshRenderer", "materials": ["default", "ground"] }, { "type": "TilingFixer" } ] } ] })");
    ASSERT_TRUE(engine::SceneFile::LoadDocument(editor, document, "editor scene"));
    auto* renderer = editor.GetScene().Find("Floor")->GetComponent<engine::MeshRenderer>();
    // Checked before any frame has run: the reference must already be filled in once loading is
    // done.
    EXPECT_EQ(editor.GetScene().Find("Floor")->GetComponent<TilingFixer>()->meshRenderer.Get(), renderer);
    editor.Frame();
    EXPECT_EQ(MainTexScale(renderer->SharedMaterials()[1]), glm::vec2(20, 30));
}

}  // namespace
}  // namespace tools
