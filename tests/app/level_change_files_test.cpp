// A level change on the shipped main scene clones a level of some hundred objects, each naming materials,
// meshes and controllers. After the first load every one of those names is already resolved in the
// runtime: changing level must not walk the file system again.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "engine/core/asset_path_cache.h"
#include "engine/core/log.h"
#include "engine/testing/harness.h"
#include "game/flow/level_manager.h"

namespace {

class MainSceneLevels {
public:
    MainSceneLevels() : harness(3) {
        app::RegisterAllComponents(harness.Components());
        app::InstallSystems(harness.GetRuntime(), {.writesAnalyticsFile = false});
    }
    bool Load() { return harness.LoadScene(harness.GetRuntime().AssetPath("scenes/main.json").value()); }
    int64_t Lookups() { return harness.GetRuntime().AssetPaths().FileSystemLookups(); }
    game::LevelManager& Levels() { return *harness.GetScene().FindFirst<game::LevelManager>(); }

    engine::Harness harness;
};

TEST(LevelChangeFiles, ReplaysAndNextLevelsFindEveryAssetWithoutTheFileSystem) {
    engine::LogCapture log;
    MainSceneLevels world;
    ASSERT_TRUE(world.Load());
    world.harness.AdvanceSeconds(0.7f);
    const int64_t afterFirstLevel = world.Lookups();
    EXPECT_GT(afterFirstLevel, 0) << "the first load resolves its assets on the disk";

    // Every level of the shipped set in turn, and a replay of each.
    for (int change = 0; change < 10; ++change) {
        SCOPED_TRACE("change " + std::to_string(change));
        if (change % 2 == 0) {
            world.Levels().ReplayLevel();
        } else {
            world.Levels().NextLevel();
        }
        world.harness.AdvanceSeconds(0.7f);
        EXPECT_EQ(world.Lookups(), afterFirstLevel);
    }
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

}  // namespace
