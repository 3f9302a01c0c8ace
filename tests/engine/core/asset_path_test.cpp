// The one resolver for asset references in data files: inside the assets folder everything resolves,
// and nothing leads out of it, not by an absolute path, "..", or a symlink.

#include "engine/core/asset_path.h"

#include <gtest/gtest.h>

#include "tests/engine/core/scratch_assets.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AssetPathTest : public ::testing::Test {
protected:
    ScratchAssets outside;
    ScratchAssets assets;
    void SetUp() override {
        assets.Write("animation/racer.json", "{}");
        // Starts with two dots yet is one ordinary name, which a check for a leading ".." in the
        // raw text would wrongly refuse.
        assets.Write("..hidden.json", "{}");
        outside.Write("secret.json", "{}");
        // A relative link target is read from the folder that holds the link, so "anim" leads to
        // the assets' own "animation".
        fs::create_directory_symlink("animation", assets.Root() / "anim");
        fs::create_directory_symlink(outside.Root(), assets.Root() / "elsewhere");
        fs::create_symlink(outside.Root() / "secret.json", assets.Root() / "secret.json");
        // The link names itself, so following it never reaches a file; that gives Unresolved
        // rather than LeavesFolder.
        fs::create_symlink("loop.json", assets.Root() / "loop.json");
    }
};

TEST_F(AssetPathTest, ReferencesInsideTheFolderResolveToTheirCanonicalFile) {
    const fs::path racer = assets.Root() / "animation/racer.json";
    const std::pair<const char*, fs::path> cases[] = {
        {"animation/racer.json", racer},
        {"./animation/racer.json", racer},
        {"animation//racer.json", racer},
        {"anim/racer.json", racer},  // a symlink that stays inside
        {"animation/../animation/racer.json", racer},
        {"..hidden.json", assets.Root() / "..hidden.json"},                    // a name, not a step up
        {"animation/missing.json", assets.Root() / "animation/missing.json"},  // need not exist
        {".", assets.Root()},
    };
    for (const auto& [reference, expected] : cases) {
        SCOPED_TRACE(reference);
        // Set to a failure first, so that the None expected below must have been written by the
        // call.
        AssetPathProblem problem = AssetPathProblem::Unresolved;
        EXPECT_EQ(ResolveAssetPath(assets.Root(), reference, &problem), expected);
        EXPECT_EQ(problem, AssetPathProblem::None);
        // A root given with a trailing separator or not canonical means the same folder.
        EXPECT_EQ(ResolveAssetPath(assets.Root() / "animation/../", reference), expected);
    }
}

TEST_F(AssetPathTest, ReferencesThatLeaveTheFolderOrNameNothingAreRefused) {
    // Computed from where the two scratch folders are: the result climbs out of the assets folder
    // with ".." and then goes down to the secret file.
    const std::string upward = fs::relative(outside.Root() / "secret.json", assets.Root()).string();
    // An absolute path is refused even when it points into the assets folder.
    // "elsewhere/../animation/racer.json" stays inside when read as text, but ".." applied after
    // following the link gives the outside folder's parent. The NUL row passes its length, 20 + 1
    // + 8 = 29 bytes; without it the string would end at the NUL and name the good file.
    const std::pair<std::string, AssetPathProblem> cases[] = {
        {upward, AssetPathProblem::LeavesFolder},
        {"animation/../../x.json", AssetPathProblem::LeavesFolder},
        {"../", AssetPathProblem::LeavesFolder},
        {(outside.Root() / "secret.json").string(), AssetPathProblem::LeavesFolder},
        {(assets.Root() / "animation/racer.json").string(), AssetPathProblem::LeavesFolder},
        {"/dev/zero", AssetPathProblem::LeavesFolder},
        {"//etc/passwd", AssetPathProblem::LeavesFolder},
        {"elsewhere/secret.json", AssetPathProblem::LeavesFolder},
        {"secret.json", AssetPathProblem::LeavesFolder},
        {"elsewhere/../animation/racer.json", AssetPathProblem::LeavesFolder},  // ".." after the symlink
        {"", AssetPathProblem::NotAName},
        {std::string("animation/racer.json\0/../../x", 29), AssetPathProblem::NotAName},
        {"loop.json", AssetPathProblem::Unresolved},
    };
    for (const auto& [reference, expected] : cases) {
        SCOPED_TRACE(reference);
        AssetPathProblem problem = AssetPathProblem::None;
        EXPECT_EQ(ResolveAssetPath(assets.Root(), reference, &problem), std::nullopt);
        EXPECT_EQ(problem, expected);
    }
    AssetPathProblem problem = AssetPathProblem::None;
    // The root itself has to exist, unlike the file: a missing file under a good root resolves, as
    // "animation/missing.json" does above.
    EXPECT_EQ(ResolveAssetPath(assets.Root() / "no-such-folder", "a.json", &problem), std::nullopt);
    EXPECT_EQ(problem, AssetPathProblem::Unresolved);
}

}  // namespace
}  // namespace engine
