// Material files a hostile or careless user puts in assets/materials: special files, files too large or not
// JSON, and numbers no float holds. Each is refused with one exact line, and no material comes back.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/material_library.h"
#include "engine/testing/harness.h"
#include "tests/engine/core/hostile_files.h"
#include "tests/engine/core/scratch_assets.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

class HostileMaterialFile : public ::testing::TestWithParam<HostileFile> {
protected:
    ScratchAssets assets;
    // The test puts its hostile file straight into this folder, so the folder has to exist first.
    void SetUp() override { fs::create_directories(assets.Root() / "materials"); }
};

TEST_P(HostileMaterialFile, IsRefusedWithOneLine) {
    const HostileFile& hostile = GetParam();
    // The same limit goes to the maker of the file and into the expected text, so the test follows
    // the library if the limit changes.
    const size_t limit = MaxFileBytes(FileKind::Material);
    const fs::path folder = assets.Root() / "materials";
    hostile.make(folder / "bad.json", limit);
    const std::string label = hostile.label;
    // The name's lookup comes first: what is no file there, or lies outside, never reaches the reader.
    std::string expected =
        "Resource file " + (folder / "bad.json").string() + ": " + hostile.problem("material", limit);
    // None of these four leads to a regular file, so the line names the resource and the folder
    // searched, not a file and its problem.
    if (label == "missing" || label == "dangling_symlink" || label == "symlink_loop" || label == "folder")
        expected = "Resource 'bad' not found in " + folder.string();
    if (label == "dev_zero")
        expected = "Resource name 'bad' leaves the resources folder; refused";
    // Starts after the file is made, so it holds just what the load logs.
    LogCapture log;

    EXPECT_EQ(MaterialLibrary::Load(assets.Root(), "bad"), nullptr);

    // Comparing the whole list also fails on a second error line, not just on a wrong text.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{expected});
}

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, HostileMaterialFile, ::testing::ValuesIn(EveryHostileFile()),
                         [](const ::testing::TestParamInfo<HostileFile>& info) { return info.param.label; });

// Each number is good JSON and fits a double, but lies beyond the largest float, about 3.4e38. The
// index in a message counts from 0: in [1, -1e300, 0] the bad number is [1].
TEST(MaterialNumbers, ANumberNoFloatHoldsIsRefusedWithItsProperty) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"properties": {"_Glossiness": 1e39}})",
         "property '_Glossiness' is 1e+39, outside the range of a float"},
        {R"({"properties": {"_Color": [1, -1e300, 0]}})",
         "property '_Color'[1] is -1e+300, outside the range of a float"},
        {R"({"properties": {"_MainTex": {"scale": [1, 5e38]}}})",
         "property '_MainTex' \"scale\"[1] is 5e+38, outside the range of a float"},
        {R"({"properties": {"_MainTex": {"offset": [4e38, 0]}}})",
         "property '_MainTex' \"offset\"[0] is 4e+38, outside the range of a float"},
    };
    ScratchAssets assets;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        assets.Write("materials/numbers.json", c.text);
        LogCapture log;
        EXPECT_EQ(MaterialLibrary::Load(assets.Root(), "numbers"), nullptr);
        EXPECT_EQ(log.Errors(),
                  std::vector<std::string>{"Material file " + assets.File("materials/numbers.json") + ": " +
                                           c.problem});
    }
    // The largest float itself is fine.
    assets.Write("materials/edge.json", R"({"properties": {"_Glossiness": 3.4028235e38}})");
    // Read as a double, this text lies slightly above the largest float (3.40282347e38 against
    // 3.402823466e38), yet it rounds to exactly that float. A plain "greater than the maximum"
    // check on the double would refuse it.
    auto edge = MaterialLibrary::Load(assets.Root(), "edge");
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->GetFloat("_Glossiness"), std::numeric_limits<float>::max());
}

TEST(MaterialNames, NamesThatLeaveTheMaterialsFolderAreRefused) {
    ScratchAssets assets;
    // Both files hold a valid material, so a refusal can only come from the name.
    assets.Write("materials/inside.json", R"({"shader": "Unlit"})");
    assets.Write("secret.json", R"({"shader": "Unlit"})");
    // The link lies inside the folder but its target does not, so the check has to follow links.
    fs::create_symlink(assets.Root() / "secret.json", assets.Root() / "materials" / "link.json");
    // The third name is absolute and points at a file that is inside the folder; it is refused all
    // the same.
    const std::string names[] = {"../secret", "/dev/zero", (assets.Root() / "materials/inside.json").string(),
                                 "link"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(MaterialLibrary::Load(assets.Root(), name), nullptr);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"Resource name '" + name +
                                                         "' leaves the resources folder; refused"});
    }
    EXPECT_NE(MaterialLibrary::Load(assets.Root(), "inside"), nullptr);
}

}  // namespace
}  // namespace engine::testing
