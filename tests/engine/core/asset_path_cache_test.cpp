// The runtime's kept resolutions: the disk is asked once per reference that resolves, and never for one
// already resolved; refusals and missing files are asked again, so a file made later is found.

#include "engine/core/asset_path_cache.h"

#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "tests/engine/core/scratch_assets.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// gtest builds a new fixture for each test, so every lookup count below starts from an untouched
// cache. Besides one good file, the assets hold a link whose own path is inside the folder while
// its target is not.
class AssetPathCacheTest : public ::testing::Test {
protected:
    ScratchAssets outside;
    ScratchAssets assets;
    AssetPathCache cache;
    void SetUp() override {
        assets.Write("materials/crate.json", "{}");
        outside.Write("secret.json", "{}");
        fs::create_symlink(outside.Root() / "secret.json", assets.Root() / "secret.json");
    }
};

TEST_F(AssetPathCacheTest, AResolvedReferenceIsFoundAgainWithoutTheDiskAndGivesTheSameFile) {
    // The expected path comes from the resolver itself, called without the cache, so this call
    // adds nothing to the cache's count.
    const fs::path crate = ResolveAssetPath(assets.Root(), "materials/crate.json").value();
    EXPECT_EQ(cache.Resolve(assets.Root(), "materials/crate.json"), crate);
    EXPECT_EQ(cache.FileSystemLookups(), 1);
    // Starts at a wrong reason: an answer given from memory must still write None here, or the
    // stale value would show.
    AssetPathProblem problem = AssetPathProblem::LeavesFolder;
    EXPECT_EQ(cache.Resolve(assets.Root(), "materials/crate.json", &problem), crate);
    EXPECT_EQ(problem, AssetPathProblem::None);
    EXPECT_TRUE(cache.IsExistingNonFolder(crate));
    EXPECT_TRUE(cache.IsExistingNonFolder(crate));
    EXPECT_EQ(cache.FileSystemLookups(), 2) << "one resolution and one status, each asked once";
    // The same name under another root is another reference.
    EXPECT_EQ(cache.Resolve(assets.Root() / "materials", "crate.json"), crate);
    // Two lookups before, plus one for the new pair of root and name, though the file it leads to
    // is already known.
    EXPECT_EQ(cache.FileSystemLookups(), 3);
}

TEST_F(AssetPathCacheTest, RefusalsAreAskedEveryTimeWithTheResolversReason) {
    const std::pair<const char*, AssetPathProblem> cases[] = {
        {"secret.json", AssetPathProblem::LeavesFolder},
        {"../secret.json", AssetPathProblem::LeavesFolder},
        {"", AssetPathProblem::NotAName},
    };
    for (const auto& [reference, expected] : cases) {
        SCOPED_TRACE(reference);
        for (int time = 0; time < 2; ++time) {
            AssetPathProblem problem = AssetPathProblem::None;
            EXPECT_EQ(cache.Resolve(assets.Root(), reference, &problem), std::nullopt);
            EXPECT_EQ(problem, expected);
        }
    }
    // Three references asked twice each, 3 * 2 = 6: no refusal is kept, and the empty name counts
    // as well.
    EXPECT_EQ(cache.FileSystemLookups(), 6);
}

TEST_F(AssetPathCacheTest, AFileMissingAtFirstIsFoundOnceItExists) {
    // Resolving accepts a name with no file behind it, so only the status check that follows can
    // say that it is missing.
    const fs::path later = cache.Resolve(assets.Root(), "materials/later.json").value();
    EXPECT_FALSE(cache.IsExistingNonFolder(later));
    EXPECT_FALSE(cache.IsExistingNonFolder(assets.Root() / "materials")) << "a folder is no file";
    assets.Write("materials/later.json", "{}");
    // Passes only if the earlier "no" was not kept; a remembered answer would hide the file just
    // written.
    EXPECT_TRUE(cache.IsExistingNonFolder(later));
}

TEST_F(AssetPathCacheTest, AResourceNameFoundOnceIsFoundAgainWithoutTryingItsSpellings) {
    const Resources materials(assets.Root() / "materials", FileKind::Material, &cache);
    const fs::path crate = ResolveAssetPath(assets.Root(), "materials/crate.json").value();
    EXPECT_EQ(materials.Resolve("crate"), crate) << "the name without \".json\" is tried first";
    // Taken as a baseline, since the first search may ask about more than one spelling.
    const int64_t afterFirst = cache.FileSystemLookups();
    for (const char* name : {"crate", "crate.json"})
        EXPECT_EQ(materials.Resolve(name), crate) << name;
    EXPECT_EQ(materials.Resolve("crate"), crate);
    EXPECT_EQ(cache.FileSystemLookups(), afterFirst) << "\"crate.json\" was resolved while finding \"crate\"";
    std::string problem;
    EXPECT_EQ(materials.Resolve("missing", &problem), std::nullopt);
    EXPECT_NE(problem.find("not found"), std::string::npos) << problem;
}

}  // namespace
}  // namespace engine
