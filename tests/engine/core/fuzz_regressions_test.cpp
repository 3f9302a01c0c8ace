// Inputs the fuzz targets found breaking a loader, kept under fuzz/regressions/<target>/. Each must be
// refused (or loaded) calmly by the same loader the target drives.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/core/json_document.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/core/settings_store.h"
#include "tests/engine/core/hostile_files.h"
#include "tests/engine/core/scratch_assets.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

fs::path RegressionFolder(const char* target) {
    return fs::path(STONESPRINT_ASSETS_DIR).parent_path() / "fuzz" / "regressions" / target;
}

std::vector<fs::path> RegressionInputs(const char* target) {
    const fs::path folder = RegressionFolder(target);
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files.push_back(entry.path());
    return files;
}

TEST(FuzzRegressions, SettingsFilesTheStoreCannotUseAreMovedAside) {
    const std::vector<fs::path> inputs = RegressionInputs("settings_store");
    ASSERT_FALSE(inputs.empty());
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        ScratchAssets data;
        fs::copy_file(input, data.Root() / "settings.json");
        LogCapture log;
        SettingsStore store(data.Root() / "settings.json");
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(" is corrupt ("), std::string::npos) << log.Errors()[0];
        EXPECT_FALSE(store.HasKey("coins"));
        EXPECT_FALSE(fs::exists(data.Root() / "settings.json")) << "moved aside";
    }
}

// What the scene fuzz target promises: a file that loads is saved in a form that loads back. These loaded
// 1e39 as infinity, saved it as null, and the saved scene no longer loaded; now they are refused at load.
// (float_past_range_field.json shows the same through RigidBody.mass, which needs the physics components;
// the table in bad_input_test.cpp has such a component row.)
TEST(FuzzRegressions, ASceneWithAFloatPastTheRangeIsRefusedAtLoad) {
    const fs::path input = RegressionFolder("scene_file") / "float_past_range_position.json";
    Harness harness;
    LogCapture log;

    EXPECT_FALSE(harness.LoadScene(input));

    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{input.string() + ": object 'A': \"position\"[0] is 1e+39, outside the "
                                                        "range of a float"});
    EXPECT_EQ(harness.GetScene().LiveObjectCount(), 0u);
}

}  // namespace
}  // namespace engine::testing
