// A runtime holds the materials its race still used when it is reset or reloads its scene, so the next race
// finds them without the disk; a material no longer in use then is read afresh, and a runtime told to
// forget its files (a live reload) reads every material again.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/material_library.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// Gives each test its own assets folder, with an empty scene in it, and a runtime that reads from
// there. The tests rewrite one file, paint.json, between loads, so the colour that comes back
// tells a material still held from one read off the disk.
class KeptMaterials : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        assets = std::filesystem::temp_directory_path() / ("stonesprint_kept_" + std::to_string(device()));
        std::filesystem::create_directories(assets / "materials");
        std::filesystem::create_directories(assets / "scenes");
        std::ofstream(assets / "scenes/empty.json") << R"({"objects": []})";
        harness = std::make_unique<Harness>(1, assets);
    }
    void TearDown() override {
        // The runtime ends before the folder it reads from is deleted.
        harness.reset();
        std::filesystem::remove_all(assets);
    }
    // The temporary stream closes at the end of the statement, so the next load finds the whole
    // text.
    void WriteColour(const std::string& colour) {
        std::ofstream(assets / "materials/paint.json") << R"({"properties": {"_Color": ")" + colour + R"("}})";
    }
    glm::vec4 LoadedColour() { return MaterialLibrary::Load("paint")->GetColor("_Color"); }

    std::filesystem::path assets;
    std::unique_ptr<Harness> harness;
};

TEST_F(KeptMaterials, AMaterialInUseAtAResetOrReloadIsKeptUntilTheRuntimeForgetsItsFiles) {
    const std::vector<std::pair<std::string, std::function<void(Runtime&)>>> endings{
        {"reset", [](Runtime& runtime) { runtime.Reset(2); }},
        {"reload",
         [](Runtime& runtime) {
             runtime.RequestSceneReload();
             runtime.Frame();
         }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(harness->LoadScene(assets / "scenes/empty.json"));
        WriteColour("white");
        std::shared_ptr<Material> inUse = MaterialLibrary::Load("paint");
        ASSERT_TRUE(inUse);
        // Only the number is kept: a second pointer would itself hold the material and prove
        // nothing.
        const int32_t id = inUse->Id();
        end(harness->GetRuntime());
        // Let go only after the ending, so the material was in use at that moment; from here on
        // the runtime alone can be holding it.
        inUse.reset();
        WriteColour("red");
        EXPECT_EQ(MaterialLibrary::Load("paint")->Id(), id) << "the race after finds the same material";
        // The file says red by now, so white can only come from the held material.
        EXPECT_EQ(LoadedColour(), glm::vec4(1.0f));

        harness->GetRuntime().ForgetTemplates();
        EXPECT_EQ(LoadedColour(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)) << "a live reload reads it again";
        // Nothing may stay held for the next ending, which starts by writing white again.
        harness->GetRuntime().ForgetTemplates();
    }
}

TEST_F(KeptMaterials, AMaterialNoLongerInUseAtAResetIsReadAfresh) {
    WriteColour("white");
    // The temporary pointer dies with this statement, so nobody uses the material when the reset
    // comes.
    const int32_t id = MaterialLibrary::Load("paint")->Id();
    harness->GetRuntime().Reset(2);
    WriteColour("red");
    const std::shared_ptr<Material> fresh = MaterialLibrary::Load("paint");
    EXPECT_NE(fresh->Id(), id);
    EXPECT_EQ(fresh->GetColor("_Color"), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace
}  // namespace engine
