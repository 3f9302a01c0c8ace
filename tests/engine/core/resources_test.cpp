/*
 * Checks how resource names turn into files under one root folder, and which error line a refusal
 * or a miss logs. SetUp builds a real folder tree with good files, a broken one, and links that
 * stay inside or lead out; each test then makes its own Resources, with a LogCapture where
 * messages matter. Names go through Resolve, LoadText and LoadJson, which are expected to agree: a
 * bad name gives nullopt and one error from whichever was called. Resolved paths are compared in
 * canonical form, while not-found messages name the root as it was passed in.
 */
#include "engine/core/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, so a nested file such as levels/forest.json needs no setup of
// its own.
void WriteRaw(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream output(file, std::ios::binary | std::ios::trunc);
    output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A resources folder with neighbours outside it that a name or a symlink might try to reach.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "stonesprint-resources-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        root = folder / "resources";

        WriteRaw(root / "greeting.txt", "hello\n");
        WriteRaw(root / "tuning.json", R"({"speed": 4})");
        WriteRaw(root / "levels" / "forest.json", R"({"length": 120})");
        // Six bytes and then the end of the text, which is why the parser is expected to stop at
        // byte 7.
        WriteRaw(root / "broken.json", R"({"a": )");
        WriteRaw(root / "plain", "no extension");
        WriteRaw(root / "plain.json", R"({"which": "json"})");
        fs::create_directories(root / "both");
        WriteRaw(root / "both.json", R"({"which": "file"})");
        // A relative link target is read from the folder that holds the link, so this one stays
        // inside the root.
        fs::create_symlink("tuning.json", root / "alias.json");
        fs::create_directory_symlink("levels", root / "levels-link");

        WriteRaw(folder / "outside.txt", "secret");
        WriteRaw(folder / "outside.json", R"({"secret": true})");
        fs::create_symlink(folder / "outside.txt", root / "escape.txt");
        fs::create_symlink("../outside.json", root / "sneaky.json");
        fs::create_directory_symlink(folder, root / "elsewhere");

        // The temporary folder may itself lie behind a symlink, so expected paths are built on the
        // canonical root.
        canonicalRoot = fs::canonical(root);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    fs::path folder;
    fs::path root;
    fs::path canonicalRoot;
};

TEST_F(ResourcesTest, ResolvesNamesInsideTheFolder) {
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"greeting.txt", "greeting.txt"},
        {"tuning", "tuning.json"},
        {"tuning.json", "tuning.json"},
        {"levels/forest", "levels/forest.json"},
        {"plain", "plain"},     // the exact name comes before the .json one
        {"both", "both.json"},  // a folder is no resource
        {"alias", "tuning.json"},
        {"levels-link/forest", "levels/forest.json"},
        {"levels/../tuning", "tuning.json"},
        {"./greeting.txt", "greeting.txt"},
    };
    Resources resources(root);
    LogCapture log;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(resources.Resolve(testCase.name), canonicalRoot / testCase.file);
    }
    // Trying the exact name before the .json one must not log a miss along the way.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, LoadsTextAndJson) {
    Resources resources(root);

    EXPECT_EQ(resources.LoadText("greeting.txt"), "hello\n");
    EXPECT_EQ(resources.LoadJson("tuning"), nlohmann::json({{"speed", 4}}));
    EXPECT_EQ(resources.LoadJson("levels/forest"), nlohmann::json({{"length", 120}}));
    EXPECT_EQ(resources.LoadText("plain"), "no extension");
}

TEST_F(ResourcesTest, NamesThatLeaveTheFolderAreRefused) {
    // ../x and a/../../x lead to nothing that exists, yet they are to be refused and not reported
    // as missing.
    const char* cases[] = {
        "../x",
        "../outside.txt",
        "/etc/passwd",
        "a/../../x",
        "levels/../../outside.txt",
        "escape.txt",             // symlink to a file outside
        "sneaky",                 // only its .json form is a symlink outside
        "elsewhere/outside.txt",  // through a symlinked folder
        "elsewhere",
    };
    Resources resources(root);
    for (const char* name : cases) {
        SCOPED_TRACE(name);
        const std::vector<std::string> expected = {"Resource name '" + std::string(name) +
                                                   "' leaves the resources folder; refused"};
        {
            // A fresh capture for each call shows that each entry point logs the refusal exactly
            // once by itself.
            LogCapture log;
            EXPECT_EQ(resources.Resolve(name), std::nullopt);
            EXPECT_EQ(log.Errors(), expected);
        }
        {
            LogCapture log;
            EXPECT_EQ(resources.LoadText(name), std::nullopt);
            EXPECT_EQ(log.Errors(), expected);
        }
        {
            LogCapture log;
            EXPECT_EQ(resources.LoadJson(name), std::nullopt);
            EXPECT_EQ(log.Errors(), expected);
        }
    }
}

TEST_F(ResourcesTest, MissingResourceSaysWhereItLooked) {
    // "." and "levels/.." both name the root itself. That is inside the folder, so it is not
    // refused, but a folder is no resource. greeting.txt/inside goes through a file as if it were
    // a folder.
    const char* cases[] = {"nothing", "nothing.json", "levels", "levels/desert", "greeting.txt/inside",
                           ".",       "levels/.."};
    Resources resources(root);
    for (const char* name : cases) {
        SCOPED_TRACE(name);
        const std::vector<std::string> expected = {"Resource '" + std::string(name) + "' not found in " +
                                                   root.string()};
        LogCapture log;
        EXPECT_EQ(resources.Resolve(name), std::nullopt);
        EXPECT_EQ(resources.LoadText(name), std::nullopt);
        EXPECT_EQ(resources.LoadJson(name), std::nullopt);
        // One line from each of the three calls; the loaders add none on top of the failed lookup.
        EXPECT_EQ(log.Errors(), std::vector<std::string>(3, expected[0]));
    }
}

TEST_F(ResourcesTest, MissingFolderIsReportedNotThrown) {
    const fs::path missing = folder / "no-such-folder";
    Resources resources(missing);
    LogCapture log;

    EXPECT_EQ(resources.LoadJson("tuning"), std::nullopt);

    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Resource 'tuning' not found in " + missing.string()});
}

TEST_F(ResourcesTest, MalformedJsonNamesTheFileAndTheProblem) {
    Resources resources(root);
    LogCapture log;

    EXPECT_EQ(resources.LoadJson("broken"), std::nullopt);

    ASSERT_EQ(log.Errors().size(), 1u);
    // Only the start is compared, which leaves the wording after the byte position free to differ.
    const std::string start =
        "Resource file " + (canonicalRoot / "broken.json").string() + ": malformed JSON at byte 7: ";
    EXPECT_EQ(log.Errors()[0].substr(0, start.size()), start) << log.Errors()[0];
    // The text itself is fine; only reading it as JSON fails.
    EXPECT_EQ(resources.LoadText("broken"), R"({"a": )");
}

TEST_F(ResourcesTest, NamesThatAreNoFileNameAreRefused) {
    Resources resources(root);
    // 6 + 1 + 4 bytes: the length carries the NUL into the string. Cut off there, it would be
    // "tuning", which resolves to tuning.json.
    const std::string withNul("tuning\0.txt", 11);
    for (const std::string& name : {std::string(), withNul}) {
        SCOPED_TRACE(name.size());
        LogCapture log;
        EXPECT_EQ(resources.LoadText(name), std::nullopt);
        EXPECT_EQ(log.Errors(),
                  std::vector<std::string>{"Resource name '" + name + "' is not a file name; refused"});
    }
}

}  // namespace
}  // namespace engine
