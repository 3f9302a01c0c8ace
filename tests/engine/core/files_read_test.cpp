// The record of what a runtime read: a scene load notes the scene and every template it placed, at any
// depth, once each, in the order read and with the hash of the bytes; reads outside the runtime are not its.

#include "engine/core/files_read.h"

#include <gtest/gtest.h>

#include "engine/core/bounded_file.h"
#include "engine/core/fnv_hash.h"
#include "engine/core/runtime.h"
#include "tests/engine/core/scratch_assets.h"

namespace engine {
namespace {

class FilesReadTest : public ::testing::Test {
protected:
    FilesReadTest() : assets({"project.json"}) {
        assets.Write("scenes/main.json",
                     R"({"objects": [{"name": "Root"}, {"template": "levels/outer.json", "name": "A"},
                                     {"template": "levels/outer.json", "name": "B"}]})");
        assets.Write("levels/outer.json",
                     R"({"objects": [{"name": "Outer", "children": [{"template": "levels/inner.json"}]}]})");
        assets.Write("levels/inner.json", R"({"objects": [{"name": "Inner"}]})");
    }
    static uint64_t HashOf(const std::filesystem::path& file) {
        return Fnv1a64(ReadRegularFile(file, FileKind::Scene).value());
    }

    ScratchAssets assets;
};

TEST_F(FilesReadTest, ASceneLoadNotesTheSceneAndEveryTemplateOnceWithItsHash) {
    RuntimeOptions options;
    options.assetsDirectory = assets.Root();
    Runtime runtime(options);
    const FilesRead& record = runtime.AddSystem<FilesRead>();
    ASSERT_TRUE(runtime.LoadScene(assets.Root() / "scenes/main.json"));
    ASSERT_TRUE(runtime.LoadScene(assets.Root() / "scenes/main.json")) << "a second load reads nothing new";

    const std::vector<std::string> order = {"scenes/main.json", "levels/outer.json", "levels/inner.json"};
    ASSERT_EQ(record.Files().size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(record.Files()[i].file, (assets.Root() / order[i]).lexically_normal());
        EXPECT_EQ(record.Files()[i].kind, FileKind::Scene);
        EXPECT_EQ(record.Files()[i].hash, HashOf(assets.Root() / order[i]));
    }
}

TEST_F(FilesReadTest, ReadsWhileAnotherRuntimeIsCurrentAreNotItsOwn) {
    RuntimeOptions options;
    options.assetsDirectory = assets.Root();
    Runtime runtime(options);
    const FilesRead& record = runtime.AddSystem<FilesRead>();
    {
        // The newest runtime is the current one; it keeps no record and loads as before.
        Runtime other(options);
        ASSERT_TRUE(ReadRegularFile(assets.Root() / "levels/inner.json", FileKind::Scene));
        EXPECT_TRUE(other.LoadScene(assets.Root() / "scenes/main.json"));
    }
    EXPECT_TRUE(record.Files().empty()) << "another runtime's reads are not this one's";
    ASSERT_TRUE(runtime.LoadScene(assets.Root() / "scenes/main.json"));
    EXPECT_EQ(record.Files().size(), 3u);
}

}  // namespace
}  // namespace engine
