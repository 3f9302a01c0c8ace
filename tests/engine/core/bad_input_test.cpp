// Files a hostile or careless user feeds the engine's core loaders (scene files, project settings,
// resources): each is refused with one exact line, leaves nothing behind, and never hangs or crashes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/harness.h"
#include "engine/core/json_document.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/resources.h"
#include "engine/core/scene_file.h"
#include "tests/engine/core/hostile_files.h"
#include "tests/engine/core/scratch_assets.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

std::vector<HostileFile> EveryHostileFile() {
    std::vector<HostileFile> all = UnreadableFiles();
    for (HostileFile& file : UnparsableFiles())
        all.push_back(std::move(file));
    return all;
}

std::string TestName(const ::testing::TestParamInfo<HostileFile>& info) {
    return info.param.label;
}

class HostileSceneFile : public ::testing::TestWithParam<HostileFile> {
protected:
    ScratchAssets assets{"project.json"};
    Harness harness{1, assets.Root()};
};

TEST_P(HostileSceneFile, IsRefusedWithOneLineAndLoadsNothing) {
    const fs::path file = assets.Root() / "levels" / "bad.json";
    fs::create_directories(file.parent_path());
    GetParam().make(file, MaxFileBytes(FileKind::Scene));
    LogCapture log;

    EXPECT_FALSE(harness.LoadScene(file));
    EXPECT_EQ(SceneFile::ReadDocument(file), std::nullopt);

    const std::string line =
        file.string() + ": " + GetParam().problem("scene file", MaxFileBytes(FileKind::Scene));
    EXPECT_EQ(log.Errors(), std::vector<std::string>(2, line));
    EXPECT_EQ(harness.GetScene().LiveObjectCount(), 0u);
    // The game goes on: the next good file loads.
    assets.Write("levels/good.json", R"({"objects": [{"name": "Start"}]})");
    EXPECT_TRUE(harness.LoadScene(assets.Root() / "levels/good.json"));
    EXPECT_NE(harness.GetScene().Find("Start"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSceneFile, ::testing::ValuesIn(EveryHostileFile()), TestName);

class HostileProjectFile : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileProjectFile, FailsLoadingWithOneLineAndKeepsTheSettingsItHad) {
    ScratchAssets assets;
    const fs::path file = assets.Root() / "project.json";
    GetParam().make(file, MaxFileBytes(FileKind::ProjectSettings));
    ProjectSettings project;
    project.SetLayerName(8, "Generator");
    LogCapture log;

    EXPECT_FALSE(project.Load(file));

    EXPECT_TRUE(project.HasLoadFailed());
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{
                  "Project settings " + file.string() + ": " +
                  GetParam().problem("project settings file", MaxFileBytes(FileKind::ProjectSettings))});
    EXPECT_EQ(project.LayerName(8), "Generator");
    EXPECT_EQ(project.Tags(), std::vector<std::string>{"Untagged"});
}

TEST_P(HostileProjectFile, InTheAssetsFolderLetsTheRuntimeStartAndSaysItFailed) {
    ScratchAssets assets;
    const fs::path file = assets.Root() / "project.json";
    GetParam().make(file, MaxFileBytes(FileKind::ProjectSettings));
    LogCapture log;

    // A symlink loop or a folder here used to throw out of the runtime's constructor.
    Harness harness(1, assets.Root());

    const bool isAbsent = std::string_view(GetParam().label) == "missing";
    EXPECT_EQ(harness.GetRuntime().Project().HasLoadFailed(), !isAbsent);
    EXPECT_EQ(log.Errors().size(), isAbsent ? 0u : 1u);
    EXPECT_EQ(harness.GetRuntime().Project().LayerName(0), "Default");
}

INSTANTIATE_TEST_SUITE_P(Files, HostileProjectFile, ::testing::ValuesIn(EveryHostileFile()), TestName);

TEST(ProjectSettingsLoad, AGoodFileAfterABadOneClearsTheFailure) {
    ScratchAssets assets;
    const fs::path file = assets.Root() / "project.json";
    WriteBytes(file, "{");
    ProjectSettings project;
    LogCapture log;
    EXPECT_FALSE(project.Load(file));
    WriteBytes(file, R"({"layers": ["Default", "Water"], "tags": ["Player"]})");

    EXPECT_TRUE(project.Load(file));

    EXPECT_FALSE(project.HasLoadFailed());
    EXPECT_EQ(project.LayerFromName("Water"), 1);
    EXPECT_TRUE(project.HasTag("Player"));
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(ProjectSettingsLoad, LoadIfPresentTakesNoFileAsTheDefaults) {
    ScratchAssets assets;
    ProjectSettings project;
    LogCapture log;
    EXPECT_TRUE(project.LoadIfPresent(assets.Root() / "project.json"));
    EXPECT_FALSE(project.HasLoadFailed());
    EXPECT_TRUE(log.Lines().empty());
    // The plain Load wants the file.
    EXPECT_FALSE(project.Load(assets.Root() / "project.json"));
    EXPECT_TRUE(project.HasLoadFailed());
}

// Resources resolve names before reading, so some files are refused by the name's lookup instead.
TEST(HostileResourceFile, IsRefusedWithOneLineNamingTheResourceOrItsFile) {
    ScratchAssets assets;
    const fs::path root = assets.Root() / "resources";
    fs::create_directories(root);
    const std::string notFound = "Resource 'bad.json' not found in " + root.string();
    const std::string fileLine = "Resource file " + (root / "bad.json").string() + ": ";
    const size_t limit = MaxFileBytes(FileKind::Resource);
    for (const HostileFile& hostile : EveryHostileFile()) {
        SCOPED_TRACE(hostile.label);
        fs::remove_all(root / "bad.json");
        hostile.make(root / "bad.json", limit);
        const std::string label = hostile.label;
        std::string expected = fileLine + hostile.problem("resource", limit);
        if (label == "missing" || label == "dangling_symlink" || label == "symlink_loop" || label == "folder")
            expected = notFound;
        if (label == "dev_zero")
            expected = "Resource name 'bad.json' leaves the resources folder; refused";
        LogCapture log;

        EXPECT_EQ(Resources(root).LoadJson("bad.json"), std::nullopt);

        EXPECT_EQ(log.Errors(), std::vector<std::string>{expected});
    }
}

TEST(ParseJson, AcceptsWhatJsonAllowsUpToTheDepthLimit) {
    const std::string deepest = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    EXPECT_TRUE(ParseJson(deepest));
    // Brackets inside texts are no nesting.
    EXPECT_EQ(ParseJson(R"({"text": "[[[[{{{{\"[[["})")->at("text"), "[[[[{{{{\"[[[");
    EXPECT_EQ(ParseJson("1.7976931348623157e308"), nlohmann::json(std::numeric_limits<double>::max()));
    EXPECT_EQ(ParseJson("1e-400"), nlohmann::json(0.0));
    std::string error;
    EXPECT_FALSE(ParseJson("[" + deepest + "]", &error));
    EXPECT_EQ(error, "malformed JSON at byte 257: nested deeper than 256 levels");
}

}  // namespace
}  // namespace engine::testing
