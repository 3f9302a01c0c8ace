// The shipped levels' stretched pieces (ground, road, side walls) tile their texture by their size: each
// placed piece's own material instance gets the tiling of its x and z scale, and the shared material
// assets stay as they were.

#include <map>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/settings_store.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/harness.h"
#include "game/flow/level_manager.h"
#include "tools/tiling_fixer.h"

namespace {

struct TiledPiece {
    const char* texture;
    glm::vec2 tiling;
};

struct TiledLevel {
    int level;
    std::map<std::string, TiledPiece> pieces;  // by object name
};

void PrintTo(const TiledLevel& level, std::ostream* out) { *out << "level " << level.level; }

class TiledLevels : public testing::TestWithParam<TiledLevel> {};

TEST_P(TiledLevels, StretchedPiecesTileByTheirSize) {
    const TiledLevel& expected = GetParam();
    engine::Harness harness(1);
    app::RegisterAllComponents(harness.Components());
    app::InstallSystems(harness.GetRuntime(), {.writesAnalyticsFile = false});
    harness.GetRuntime().Settings().SetInt(game::LevelManager::PrefsLevelKey, expected.level - 1);
    ASSERT_TRUE(harness.LoadScene(harness.GetRuntime().AssetPath("scenes/main.json").value()));
    harness.Advance(2);

    // Only the placed level's pieces are active: the templates wait inactive at the end of the scene.
    std::map<std::string, std::pair<std::string, glm::vec2>> tiled;  // name: texture and tiling
    for (tools::TilingFixer* fixer : harness.GetScene().FindAll<tools::TilingFixer>()) {
        const engine::MeshRenderer* renderer = fixer->meshRenderer.Get();
        ASSERT_NE(renderer, nullptr) << fixer->GetGameObject().Path();
        ASSERT_FALSE(renderer->SharedMaterials().empty());
        const engine::Material& material = *renderer->SharedMaterials()[0];
        EXPECT_NE(material.InstanceOwner(), 0) << "the piece's own instance, not the shared asset";
        tiled[fixer->GetGameObject().Name()] = {material.GetTexture(tools::TilingFixer::MainTex()),
                                                material.GetTextureScale(tools::TilingFixer::MainTex())};
    }
    ASSERT_EQ(tiled.size(), expected.pieces.size());
    for (const auto& [name, piece] : expected.pieces) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(tiled.contains(name));
        EXPECT_EQ(tiled[name].first, piece.texture);
        EXPECT_NEAR(tiled[name].second.x, piece.tiling.x, 1e-3f);
        EXPECT_NEAR(tiled[name].second.y, piece.tiling.y, 1e-3f);
    }
}

// Ground 60 x 126 at a repeat every 4 units, the road 11 x 75 every 2, the walls 75 long every 2.5 along
// their length (level 5 is 35 units longer).
std::map<std::string, TiledPiece> Pieces(float groundLength, float roadLength) {
    return {{"Ground", {"grass_stripes.png", {15.0f, groundLength / 4.0f}}},
            {"Road", {"track_checker.png", {5.5f, roadLength / 2.0f}}},
            {"WallLeft", {"wall_stripes.png", {1.0f, roadLength * 0.4f}}},
            {"WallRight", {"wall_stripes.png", {1.0f, roadLength * 0.4f}}}};
}

INSTANTIATE_TEST_SUITE_P(Shipped, TiledLevels,
                         testing::Values(TiledLevel{1, Pieces(126.0f, 75.0f)},
                                         TiledLevel{2, Pieces(126.0f, 75.0f)},
                                         TiledLevel{3, Pieces(126.0f, 75.0f)},
                                         TiledLevel{4, Pieces(126.0f, 75.0f)},
                                         TiledLevel{5, Pieces(161.0f, 110.0f)}),
                         [](const testing::TestParamInfo<TiledLevel>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
