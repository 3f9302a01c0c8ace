// The debug overlay on a recording GUI: the indexes it hands out, the square that opens and closes the
// list, what each row shows, how often providers are asked, and the settings asset with its defaults.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core_extensions/debug/gui_debugger.h"
#include "core_extensions/debug/register_debug_components.h"
#include "engine/core/log.h"
#include "engine/testing/harness.h"
#include "engine/ui/recording_gui.h"

namespace CoreExtensions {
namespace {

// Drives the GUIDebugger overlay without a real window: tests add rows with value providers,
// simulate presses and passes on a RecordingGui, then read back the buttons and labels it
// recorded. The fixture loads this scene, runs a frame and finds the overlay in it. Opening the
// list with the corner square is what makes a pass ask the providers and draw their rows. The
// later tests turn to GUIDebugSettings: the asset the game ships, broken assets that fall back to
// defaults, and JSON that fills only some fields.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Overlay", "components": [ { "type": "GUIDebugger" } ] }
] })";

// The square is 63 units wide, so on this screen it covers x from 477 to 540. The point at 520
// hits it, and the one at 470 misses by 7.
constexpr glm::vec2 kScreen{540.0f, 1170.0f};
// Inside the top-right square, and just outside it.
constexpr glm::vec2 kOnSquare{520.0f, 20.0f};
constexpr glm::vec2 kLeftOfSquare{470.0f, 20.0f};

// Holds one loaded overlay for each test. The gui and debugger pointers do not own anything; they
// point to objects that live as long as harness does.
class GUIDebuggerTest : public ::testing::Test {
protected:
    // The component type must be registered before the scene that names it is loaded. The asserts
    // matter here because a fatal failure in SetUp keeps the test body from running with a null
    // debugger.
    void SetUp() override {
        RegisterDebugComponents(harness.Components());
        gui = &engine::GuiHost::Install(harness.GetRuntime()).Use<engine::RecordingGui>(kScreen);
        ASSERT_TRUE(harness.LoadSceneText(kScene));
        harness.Advance();
        debugger = harness.Find<GUIDebugger>("Overlay");
        ASSERT_NE(debugger, nullptr);
    }

    // The press is taken by the one pass that follows it, so a later Pass() does not toggle the
    // list again. The recorded buttons and labels are those of the latest pass only.
    void Press(glm::vec2 at) {
        gui->PressAt(at);
        gui->RunPass(harness.GetRuntime());
    }
    void Pass() { gui->RunPass(harness.GetRuntime()); }

    engine::Harness harness;
    engine::RecordingGui* gui = nullptr;
    GUIDebugger* debugger = nullptr;
};

TEST_F(GUIDebuggerTest, IndexesCountUpFromZeroAndAreNeverReusedAfterClear) {
    // Starting from -1 makes sure that the 0 expected for the first row was really written by the
    // overlay.
    int32_t first = -1;
    int32_t second = -1;
    int32_t third = -1;
    debugger->AddString(
        "a", [] { return std::string("x"); }, first);
    debugger->AddBool(
        "b", [] { return true; }, second);
    debugger->AddVector2(
        "c", [] { return glm::vec2(1.0f); }, third);
    EXPECT_EQ(std::vector<int32_t>({first, second, third}), std::vector<int32_t>({0, 1, 2}));

    // Neither removing a row nor clearing them all gives an index back: 0, 1 and 2 have been used,
    // so the next row gets 3. An old index kept by a caller can therefore never hit a newer row.
    debugger->Remove(1);
    debugger->Clear();
    EXPECT_EQ(debugger->RowCount(), 0u);
    int32_t next = -1;
    debugger->AddInt(
        "d", [] { return 4; }, next);
    EXPECT_EQ(next, 3);
}

TEST_F(GUIDebuggerTest, TheSquareInTheTopRightCornerOpensAndClosesTheList) {
    int32_t index = 0;
    debugger->AddString(
        "Mode", [] { return std::string("fast"); }, index);

    // While closed, the overlay still draws its button, as otherwise there would be nothing to
    // press, but no labels.
    Pass();
    ASSERT_EQ(gui->Buttons().size(), 1u);
    EXPECT_EQ(gui->Buttons()[0].rect, (engine::GuiRect{kScreen.x - 63.0f, 0.0f, 63.0f, 63.0f}));
    EXPECT_EQ(gui->Buttons()[0].texture, engine::GuiTexture::Black);
    EXPECT_TRUE(gui->Labels().empty());

    Press(kLeftOfSquare);
    EXPECT_FALSE(debugger->IsOpened());
    EXPECT_TRUE(gui->Labels().empty());

    Press(kOnSquare);
    EXPECT_TRUE(debugger->IsOpened());
    // The rows are there in the very pass that took the press, so the square is handled before the
    // rows are drawn. Closing works alike: that pass already draws no labels.
    EXPECT_EQ(gui->LabelTexts(), std::vector<std::string>({"Mode", "fast"}));
    Pass();
    EXPECT_EQ(gui->LabelTexts(), std::vector<std::string>({"Mode", "fast"}));

    Press(kOnSquare);
    EXPECT_FALSE(debugger->IsOpened());
    EXPECT_TRUE(gui->Labels().empty());
}

TEST_F(GUIDebuggerTest, ClearClosesTheList) {
    int32_t index = 0;
    debugger->AddBool(
        "On", [] { return true; }, index);
    Press(kOnSquare);
    ASSERT_TRUE(debugger->IsOpened());
    // Clear does more than drop the rows: it also closes the list, so rows added afterwards stay
    // hidden until the square is pressed again.
    debugger->Clear();
    EXPECT_FALSE(debugger->IsOpened());
    Pass();
    EXPECT_TRUE(gui->Labels().empty());
}

TEST_F(GUIDebuggerTest, RowsShowTheirValuesSideBySideInOrderOfAddition) {
    int32_t index = 0;
    debugger->AddVector3(
        "Position", [] { return glm::vec3(1.0f, 0.5f, -2.0f); }, index);
    debugger->AddVector2(
        "Aim", [] { return glm::vec2(1.5f, -2.0f); }, index);
    debugger->AddBool(
        "Stone", [] { return true; }, index);
    debugger->AddBool(
        "Finished", [] { return false; }, index);
    debugger->AddInt(
        "Level", [] { return -12; }, index);
    debugger->AddFloat(
        "Scale", [] { return 0.5f; }, index);
    debugger->AddFloat(
        "Third", [] { return 1.0f / 3.0f; }, index);
    debugger->AddString(
        "Name", [] { return std::string("Emma"); }, index);
    // The value is beyond the range of a 32-bit integer, so it shows that AddCustom keeps the type
    // it is given.
    debugger->AddCustom<int64_t>(
        "Ticks", [] { return int64_t{90000000000}; }, index);
    Press(kOnSquare);
    EXPECT_EQ(gui->LabelTexts(),
              std::vector<std::string>({"Position", "X:1 Y:0.5 Z:-2", "Aim", "X:1.5 Y:-2", "Stone", "True",
                                        "Finished", "False", "Level", "-12", "Scale", "0.5", "Third",
                                        "0.3333333", "Name", "Emma", "Ticks", "90000000000"}));

    // Caption and value share a line; each row sits beneath the one before, from the top-left corner.
    const auto& labels = gui->Labels();
    // Sizes and margins are read from the overlay's own settings and not written as numbers, so a
    // change to the settings asset does not break the layout checks.
    const GUIDebugSettings& settings = debugger->Settings();
    const auto margin = settings.guiStyle.margin;
    EXPECT_FLOAT_EQ(labels[0].rect.x, static_cast<float>(margin.left));
    EXPECT_FLOAT_EQ(labels[0].rect.y, static_cast<float>(margin.top));
    EXPECT_FLOAT_EQ(labels[1].rect.y, labels[0].rect.y);
    // Labels alternate between caption and value, so 0 and 1 form the first row and 2 starts the
    // second. Neighbouring margins add up and do not overlap: with a width of 144, a right margin
    // of 2 and a left margin of 3, the value would start 149 units after its caption.
    EXPECT_FLOAT_EQ(labels[1].rect.x, labels[0].rect.x + settings.guiItemWidth + margin.right + margin.left);
    EXPECT_FLOAT_EQ(labels[2].rect.x, labels[0].rect.x);
    EXPECT_FLOAT_EQ(labels[2].rect.y, labels[0].rect.y + settings.guiItemHeight + margin.bottom + margin.top);
    for (const engine::GuiLabelRecord& label : labels) {
        EXPECT_FLOAT_EQ(label.rect.width, settings.guiItemWidth);
        EXPECT_FLOAT_EQ(label.rect.height, settings.guiItemHeight);
        EXPECT_EQ(label.style.fontSize, settings.guiStyle.fontSize);
        EXPECT_EQ(label.style.padding, settings.guiStyle.padding);
        EXPECT_EQ(label.style.margin, settings.guiStyle.margin);
    }
}

TEST_F(GUIDebuggerTest, ProvidersAreAskedOncePerRowAndPassAndNeverWhileClosed) {
    int32_t calls = 0;
    int32_t index = 0;
    // This provider counts its own calls, so asking it twice in a pass, once to measure and once
    // to draw for example, would show at once in the number.
    debugger->AddInt(
        "Calls", [&calls] { return ++calls; }, index);
    // Reads the counter without changing it. The 6 next to the 3 shows that rows are asked in
    // order, after the first provider has already counted up.
    debugger->AddInt(
        "Twice", [&calls] { return calls * 2; }, index);
    Pass();
    Pass();
    EXPECT_EQ(calls, 0);
    Press(kOnSquare);
    EXPECT_EQ(calls, 1);
    Pass();
    Pass();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(gui->LabelTexts(), std::vector<std::string>({"Calls", "3", "Twice", "6"}));
    // The closing press runs a pass as well, but the list is closed before its rows are reached,
    // so the count stays at 3.
    Press(kOnSquare);
    Pass();
    EXPECT_EQ(calls, 3);
}

TEST_F(GUIDebuggerTest, RemoveTakesOneRowAndIgnoresAnIndexItDoesNotHold) {
    int32_t first = 0;
    int32_t second = 0;
    debugger->AddString(
        "A", [] { return std::string("1"); }, first);
    debugger->AddString(
        "B", [] { return std::string("2"); }, second);
    debugger->Remove(first);
    // Rows are removed by the index they were given and not by position. If it were the position,
    // this second call would take away B, which has moved to the front.
    debugger->Remove(first);
    debugger->Remove(57);
    debugger->Remove(-1);
    Press(kOnSquare);
    EXPECT_EQ(gui->LabelTexts(), std::vector<std::string>({"B", "2"}));
    EXPECT_TRUE(debugger->IsOpened());
}

TEST_F(GUIDebuggerTest, AProviderThatClearsTheOverlayEndsThePassWithoutHarm) {
    int32_t index = 0;
    // The provider clears the list while the overlay is in the middle of drawing it, which removes
    // the very row being asked. The value it returns is still drawn, but the pass must stop there
    // and not go on to "After".
    debugger->AddString(
        "Clears",
        [this] {
            debugger->Clear();
            return std::string("gone");
        },
        index);
    debugger->AddString(
        "After", [] { return std::string("never"); }, index);
    Press(kOnSquare);
    EXPECT_EQ(gui->LabelTexts(), std::vector<std::string>({"Clears", "gone"}));
    EXPECT_FALSE(debugger->IsOpened());
    EXPECT_EQ(debugger->RowCount(), 0u);
}

TEST_F(GUIDebuggerTest, InstanceFindsTheSceneOverlay) {
    EXPECT_EQ(GUIDebugger::Instance(), debugger);
}

// The game's own asset, read as the overlay reads it.
TEST(GUIDebugSettingsAsset, TheShippedAssetLoadsWithoutAnError) {
    // The capture is created before the harness, so it also catches errors logged while the
    // harness is set up.
    engine::LogCapture log;
    engine::Harness harness;
    const GUIDebugSettings settings = GUIDebugSettings::Load(harness.GetRuntime().GetResources());
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_GT(settings.guiItemHeight, 0.0f);
    EXPECT_GT(settings.guiItemWidth, 0.0f);
    EXPECT_GT(settings.guiStyle.fontSize, 0);
}

// One way for the settings asset to be unusable. The name also becomes part of a directory and of
// the test's name, so it has to be unique and made of letters, digits and underscores.
struct BrokenAsset {
    const char* name;
    const char* text;  // nullptr: no file at all
    const char* says;  // part of the error line
};

class BrokenSettingsAsset : public ::testing::TestWithParam<BrokenAsset> {};

TEST_P(BrokenSettingsAsset, LogsOneLineNamingItAndTheOverlayUsesTheDefaults) {
    const BrokenAsset& broken = GetParam();
    // Each case has its own directory, so cases running at the same time do not disturb each
    // other. Clearing it first removes what an interrupted run may have left.
    const std::filesystem::path assets =
        std::filesystem::temp_directory_path() / ("stonesprint_gui_settings_" + std::string(broken.name));
    std::filesystem::remove_all(assets);
    std::filesystem::create_directories(assets / "resources");
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the harness reads it.
    if (broken.text != nullptr)
        std::ofstream(assets / "resources" / "GUIDebugSettings.json") << broken.text;

    engine::LogCapture log;
    {
        // The harness lives in an inner scope so that it is gone before the directory it reads
        // from is deleted.
        engine::Harness harness(1, assets);
        RegisterDebugComponents(harness.Components());
        auto& gui = engine::GuiHost::Install(harness.GetRuntime()).Use<engine::RecordingGui>(kScreen);
        ASSERT_TRUE(harness.LoadSceneText(kScene));
        harness.Advance();
        GUIDebugger* debugger = harness.Find<GUIDebugger>("Overlay");
        ASSERT_NE(debugger, nullptr);
        int32_t index = 0;
        debugger->AddFloat(
            "Scale", [] { return 2.0f; }, index);
        gui.PressAt(kOnSquare);
        gui.RunPass(harness.GetRuntime());

        const std::vector<std::string> errors = log.Errors();
        // One line in all, even though the overlay has been through a frame and a GUI pass by now,
        // so the problem is not reported again each time the settings are used.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("\"GUIDebugSettings\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(broken.says), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("default"), std::string::npos) << errors[0];

        ASSERT_EQ(gui.LabelTexts(), std::vector<std::string>({"Scale", "2"}));
        for (const engine::GuiLabelRecord& label : gui.Labels()) {
            // One bad field is enough to bring back the default for all of them: 72 by 144, font
            // size 24 and no padding or margin.
            EXPECT_FLOAT_EQ(label.rect.height, 72.0f);
            EXPECT_FLOAT_EQ(label.rect.width, 144.0f);
            EXPECT_EQ(label.style.fontSize, 24);
            EXPECT_EQ(label.style.padding, engine::GuiOffsets{});
            EXPECT_EQ(label.style.margin, engine::GuiOffsets{});
        }
    }
    std::filesystem::remove_all(assets);
}

// The cases go from no file, through text that does not parse and JSON of the wrong shape, to
// single bad fields. 1e39 is a valid JSON number but exceeds the largest float, about 3.4e38, and
// 1.5 is refused because offsets are whole numbers.
INSTANTIATE_TEST_SUITE_P(
    Assets, BrokenSettingsAsset,
    ::testing::Values(BrokenAsset{"missing", nullptr, "not found"},
                      BrokenAsset{"not_json", "{\"guiItemHeight\": 40,", "malformed JSON"},
                      BrokenAsset{"not_object", "[72, 144]", "must be a JSON object"},
                      BrokenAsset{"negative_height", "{\"guiItemHeight\": -5}", "\"guiItemHeight\""},
                      BrokenAsset{"huge_width", "{\"guiItemWidth\": 1e39}", "\"guiItemWidth\""},
                      BrokenAsset{"text_font", "{\"guiStyle\": {\"fontSize\": \"big\"}}", "\"fontSize\""},
                      BrokenAsset{"fractional_padding", "{\"guiStyle\": {\"padding\": {\"left\": 1.5}}}",
                                  "\"padding\".\"left\""}),
    [](const ::testing::TestParamInfo<BrokenAsset>& info) { return std::string(info.param.name); });

TEST(GUIDebugSettingsJson, FieldsLeftOutKeepTheirDefaults) {
    GUIDebugSettings settings;
    std::string problem;
    ASSERT_TRUE(GUIDebugSettings::FromJson(nlohmann::json::parse(R"({"guiItemWidth": 200,
        "guiStyle": {"margin": {"left": 3, "bottom": -1}}})"),
                                           settings, &problem))
        << problem;
    EXPECT_FLOAT_EQ(settings.guiItemHeight, 72.0f);
    EXPECT_FLOAT_EQ(settings.guiItemWidth, 200.0f);
    EXPECT_EQ(settings.guiStyle.fontSize, 24);
    // The merge reaches into nested objects: left and bottom are taken from the JSON, while the
    // two sides it does not mention stay 0. A negative margin is accepted, unlike a negative item
    // height.
    EXPECT_EQ(settings.guiStyle.margin, (engine::GuiOffsets{3, 0, 0, -1}));
}

}  // namespace
}  // namespace CoreExtensions
