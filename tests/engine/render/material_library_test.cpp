// Material files: what they hold, sharing while in use, and one clear error line for each bad file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/material_library.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// A throw-away assets folder with a materials folder in it, and a runtime that reads from it.
class MaterialFiles : public ::testing::Test {
protected:
    std::filesystem::path assets;
    std::unique_ptr<Harness> harness;

    void SetUp() override {
        std::random_device device;
        assets =
            std::filesystem::temp_directory_path() / ("stonesprint_materials_" + std::to_string(device()));
        std::filesystem::create_directories(assets / "materials");
        harness = std::make_unique<Harness>(1, assets);
    }
    void TearDown() override {
        // The runtime goes first, so nothing reads from the folder while it is removed.
        harness.reset();
        std::filesystem::remove_all(assets);
    }
    // Replaces a file of the same name; the stream closes with the statement, so a load right
    // after it sees the full text.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(assets / "materials" / name) << text;
    }
    // Error lines carry the resolved path, which differs from the plain one where the temporary
    // folder is reached through a link. The file must exist, as canonical throws otherwise.
    std::string FileOf(const std::string& name) const {
        return std::filesystem::canonical(assets / "materials" / name).string();
    }
};

TEST_F(MaterialFiles, ReadsShaderColoursFloatsAndTextures) {
    Write("stone.json", R"({
        "shader": "Standard",
        "properties": {
            "_Color": "#808080",
            "_BaseColor": [1, 0, 0],
            "_Emission": [0, 0, 1, 0.5],
            "_Glossiness": 0.25,
            "_MainTex": { "texture": "stone.png", "scale": [10, 10], "offset": [0.5, 0] }
        }
    })");
    LogCapture log;
    auto material = MaterialLibrary::Load("stone");
    ASSERT_TRUE(material);
    // Lines() is checked rather than Errors(), so a mere warning fails the test too.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(material->Name(), "stone");
    EXPECT_EQ(material->AssetName(), "stone");
    EXPECT_EQ(material->Shader(), "Standard");
    // 0x80 is 128, so the channel is 128 / 255, about 0.502; the tolerance leaves room for
    // rounding.
    EXPECT_NEAR(material->GetColor("_Color").x, 128.0f / 255.0f, 1e-6f);
    // The file gives three numbers here; the missing alpha becomes 1.
    EXPECT_EQ(material->GetColor("_BaseColor"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(material->GetColor("_Emission"), glm::vec4(0, 0, 1, 0.5f));
    EXPECT_EQ(material->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(material->GetTexture("_MainTex"), "stone.png");
    EXPECT_EQ(material->GetTextureScale("_MainTex"), glm::vec2(10, 10));
    EXPECT_EQ(material->GetTextureOffset("_MainTex"), glm::vec2(0.5f, 0));
    EXPECT_TRUE(MaterialLibrary::IsCurrentAsset(*material));
}

TEST_F(MaterialFiles, IsSharedWhileHeldAndReadAfreshOnceReleased) {
    Write("plain.json", R"({"properties": {"_Color": "white"}})");
    auto first = MaterialLibrary::Load("plain");
    // The name with its extension leads to the same material, not to a second copy.
    auto again = MaterialLibrary::Load("plain.json");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, again);
    // The file names no shader, so this is the default.
    EXPECT_EQ(first->Shader(), "Standard");

    // Changes the shared material only, not the file: red after the next load would mean the old
    // one was still served, white that the file was read.
    first->SetColor("_Color", {1, 0, 0, 1});
    const int32_t oldId = first->Id();
    // Both pointers have to go, since either one keeps the material alive.
    first.reset();
    again.reset();
    auto fresh = MaterialLibrary::Load("plain");
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh->Id(), oldId);
    EXPECT_EQ(fresh->GetColor("_Color"), glm::vec4(1.0f));
}

// Each case has its own file name, so none can be answered by an earlier one. The problem is the
// text after the file's path, and the whole list of errors is compared, so an extra line fails as
// well.
TEST_F(MaterialFiles, EachBadFileGivesOneErrorLineNamingTheFileAndNoMaterial) {
    struct Case {
        const char* file;
        const char* text;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"list.json", "[1, 2]", "expected an object with \"shader\" and \"properties\""},
        {"unnamed.json", R"({"properties": {"": 0.1}})", "a property needs a name"},
        {"shader.json", R"({"shader": 3})", "\"shader\" must be a text"},
        {"extra.json", R"({"shder": "Unlit"})", "unknown field 'shder'"},
        {"props.json", R"({"properties": [1]})", "\"properties\" must be an object of named values"},
        {"colour.json", R"({"properties": {"_Color": "#12"}})",
         "property '_Color': \"#12\" is not a colour (\"#RRGGBB\", \"#RRGGBBAA\" or a name)"},
        {"short.json", R"({"properties": {"_Color": [1, 0]}})",
         "property '_Color': a colour list needs 3 or 4 numbers"},
        {"flag.json", R"({"properties": {"_Cutoff": true}})",
         "property '_Cutoff': expected a number, a colour or a texture object"},
        {"texture.json", R"({"properties": {"_MainTex": {"scale": [1]}}})",
         "property '_MainTex' \"scale\" must be a list of 2 numbers"},
        {"texkey.json", R"({"properties": {"_MainTex": {"tiling": [1, 1]}}})",
         "property '_MainTex': unknown field 'tiling' (a texture has \"texture\", \"scale\" and \"offset\")"},
    };
    for (const Case& c : cases) {
        Write(c.file, c.text);
        LogCapture log;
        EXPECT_FALSE(MaterialLibrary::Load(c.file)) << c.file;
        EXPECT_EQ(log.Errors(),
                  std::vector<std::string>{"Material file " + FileOf(c.file) + ": " + c.problem});
    }
}

TEST_F(MaterialFiles, MissingBrokenAndEscapingNamesGiveOneErrorLine) {
    // The text ends where a value is due, so it is not JSON.
    Write("broken.json", "{\"shader\": ");
    for (const char* name : {"missing", "broken", "../outside"}) {
        LogCapture log;
        EXPECT_FALSE(MaterialLibrary::Load(name)) << name;
        // Stops here on a wrong count, because the next check reads the first line.
        ASSERT_EQ(log.Errors().size(), 1u) << name;
        // The broken file was found, so its line shows the resolved path. The other two names lead
        // to no file, so their line can only repeat the name asked for, and FileOf must not be
        // called for them.
        EXPECT_NE(
            log.Errors()[0].find(name == std::string("broken") ? FileOf("broken.json") : std::string(name)),
            std::string::npos)
            << log.Errors()[0];
    }
}

TEST(ShippedMaterials, EveryFileLoadsCleanly) {
    Harness harness;
    LogCapture log;
    size_t count = 0;
    // The folder is listed here, but each file is loaded by its bare name through the harness, so
    // the harness must read from this same assets folder.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(STONESPRINT_ASSETS_DIR) / "materials")) {
        if (entry.path().extension() != ".json")
            continue;
        ++count;
        EXPECT_TRUE(MaterialLibrary::Load(entry.path().stem().string())) << entry.path();
    }
    // Without this an empty folder would pass with nothing checked.
    EXPECT_GT(count, 0u);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace engine
