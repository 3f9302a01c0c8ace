// The one reader for data files: what it accepts (regular files up to the limit, whatever their bytes or
// reported size) beside the special files every loader's bad-input table refuses.

#include "engine/core/bounded_file.h"

#include <gtest/gtest.h>

#include "tests/engine/core/hostile_files.h"
#include "tests/engine/core/scratch_assets.h"

namespace engine::testing {
namespace {

// A file exactly at the limit is still accepted, and its content comes back unparsed, including a
// NUL and a byte that is not valid UTF-8. Success leaves the error string empty.
TEST(ReadRegularFile, ReadsEveryByteOfAFileUpToTheLimit) {
    ScratchAssets folder;
    // The length 8 is passed because the literal holds a NUL, where a plain conversion would stop
    // after 5 characters. The padding brings the file to exactly the limit.
    const std::string bytes =
        std::string("{\"a\":\0\xff}", 8) + std::string(MaxFileBytes(FileKind::Material) - 8, 'x');
    WriteBytes(folder.Root() / "full.json", bytes);
    std::string error;
    EXPECT_EQ(ReadRegularFile(folder.Root() / "full.json", FileKind::Material, &error), bytes);
    EXPECT_TRUE(error.empty());
    WriteBytes(folder.Root() / "empty.json", "");
    // An empty file is a success with an empty string, not nullopt. The error pointer may be left
    // out.
    EXPECT_EQ(ReadRegularFile(folder.Root() / "empty.json", FileKind::Material), "");
    // Through a symlink to a regular file.
    std::filesystem::create_symlink("full.json", folder.Root() / "alias.json");
    EXPECT_EQ(ReadRegularFile(folder.Root() / "alias.json", FileKind::Material), bytes);
}

TEST(ReadRegularFile, AFileThatReportsNoSizeIsReadToItsEnd) {
    // Kernel files say they hold 0 bytes and have more.
    const std::optional<std::string> status = ReadRegularFile("/proc/self/status", FileKind::Settings);
    ASSERT_TRUE(status);
    // rfind from position 0 looks only at the start, so this means "begins with".
    EXPECT_EQ(status->rfind("Name:", 0), 0u);
}

TEST(ReadRegularFile, EachKindHasItsLimit) {
    ScratchAssets folder;
    for (FileKind kind : {FileKind::Scene, FileKind::AnimationController, FileKind::Material,
                          FileKind::ProjectSettings, FileKind::Settings, FileKind::Resource}) {
        SCOPED_TRACE(std::string(FileKindName(kind)));
        const size_t limit = MaxFileBytes(kind);
        WriteBytes(folder.Root() / "at.json", std::string(limit, ' '));
        WriteBytes(folder.Root() / "over.json", std::string(limit + 1, ' '));
        // A refused read counts as size 0 here, so it fails the comparison instead of throwing.
        EXPECT_EQ(ReadRegularFile(folder.Root() / "at.json", kind).value_or("").size(), limit);
        std::string error;
        EXPECT_EQ(ReadRegularFile(folder.Root() / "over.json", kind, &error), std::nullopt);
        EXPECT_EQ(error, "the " + std::string(FileKindName(kind)) + " is " + std::to_string(limit + 1) +
                             " bytes, over the limit of " + std::to_string(limit) + " for a " +
                             std::string(FileKindName(kind)));
    }
}

TEST(ReadRegularFile, APathWithANulByteOpensNothing) {
    ScratchAssets folder;
    WriteBytes(folder.Root() / "a.json", "{}");
    std::string error;
    // The 5 counts the NUL and ".txt". Since a.json exists, a path cut at the NUL, as C file calls
    // read it, would open that file; nullopt shows that this does not happen.
    const std::string path = (folder.Root() / "a.json").string() + std::string("\0.txt", 5);
    EXPECT_EQ(ReadRegularFile(path, FileKind::Scene, &error), std::nullopt);
    EXPECT_EQ(error, "the path of the scene file is empty or holds a NUL byte");
}

}  // namespace
}  // namespace engine::testing
