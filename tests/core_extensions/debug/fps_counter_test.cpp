// The frame counter settling on steady frame times: its text and colour, and that it reads the frame
// time the time scale leaves alone.

#include <gtest/gtest.h>

#include <string>

#include "core_extensions/debug/fps_counter.h"
#include "core_extensions/debug/register_debug_components.h"
#include "engine/core/time.h"
#include "engine/testing/harness.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/text.h"

namespace CoreExtensions {
namespace {

constexpr const char* kScene = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ],
    "children": [
      { "name": "Fps", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
      { "name": "Level", "components": [ { "type": "RectTransform" }, { "type": "Text", "text": "old" } ] } ] },
  { "name": "Counter", "components": [
      { "type": "FPSCounter", "fpsText": "Canvas/Fps", "levelNameText": "Canvas/Level" } ] }
] })";

struct Settling {
    double frameTime;
    float timeScale;
    const char* text;
    glm::vec4 color;
};

class FpsCounterSettling : public ::testing::TestWithParam<Settling> {};

TEST_P(FpsCounterSettling, ShowsTheSmoothedFrameTimeAndRateInTheirColour) {
    const Settling& steady = GetParam();
    engine::Harness harness;
    engine::RegisterUiComponents(harness.Components());
    RegisterDebugComponents(harness.Components());
    ASSERT_TRUE(harness.LoadSceneText(kScene));
    harness.GetRuntime().SetHeadlessDelta(steady.frameTime);
    harness.Advance();
    engine::Text* text = harness.Find<engine::Text>("Canvas/Fps");
    // The average starts at 0: the first frame reads ten times too fast.
    const std::string first = text->text;
    {
        engine::RuntimeScope scope(harness.GetRuntime());
        engine::Time::SetTimeScale(steady.timeScale);
    }
    harness.Advance(300);
    EXPECT_NE(first, steady.text);
    EXPECT_EQ(text->text, steady.text);
    EXPECT_EQ(text->color, steady.color);
}

// The three colours as the designers gave them: red below 25 frames per second, orange below 35, green
// from there.
constexpr glm::vec4 kRed{1.0f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 kOrange{1.0f, 0.63f, 0.18f, 1.0f};
constexpr glm::vec4 kGreen{0.23f, 1.0f, 0.2f, 1.0f};

INSTANTIATE_TEST_SUITE_P(Frames, FpsCounterSettling,
                         ::testing::Values(Settling{1.0 / 60.0, 1.0f, "MS: 16.7\nFPS:  60", kGreen},
                                           Settling{1.0 / 30.0, 1.0f, "MS: 33.3\nFPS:  30", kOrange},
                                           Settling{1.0 / 20.0, 1.0f, "MS: 50.0\nFPS:  20", kRed},
                                           // Just either side of the two thresholds.
                                           Settling{1.0 / 24.0, 1.0f, "MS: 41.7\nFPS:  24", kRed},
                                           Settling{1.0 / 26.0, 1.0f, "MS: 38.5\nFPS:  26", kOrange},
                                           Settling{1.0 / 34.0, 1.0f, "MS: 29.4\nFPS:  34", kOrange},
                                           Settling{1.0 / 36.0, 1.0f, "MS: 27.8\nFPS:  36", kGreen},
                                           // Slowed or stopped, the game still draws at 60.
                                           Settling{1.0 / 60.0, 0.0f, "MS: 16.7\nFPS:  60", kGreen},
                                           Settling{1.0 / 60.0, 0.25f, "MS: 16.7\nFPS:  60", kGreen}));

// A settled counter keeps its text until the frame time moves; then the new numbers show, and a label
// written over by something else is given the counter's text back.
TEST(FpsCounter, ASettledCounterShowsTheNextFrameTimeItSettlesOn) {
    engine::Harness harness;
    engine::RegisterUiComponents(harness.Components());
    RegisterDebugComponents(harness.Components());
    ASSERT_TRUE(harness.LoadSceneText(kScene));
    engine::Text* text = harness.Find<engine::Text>("Canvas/Fps");
    const struct {
        double frameTime;
        const char* text;
    } steps[] = {{1.0 / 60.0, "MS: 16.7\nFPS:  60"},
                 {1.0 / 30.0, "MS: 33.3\nFPS:  30"},
                 {1.0 / 60.0, "MS: 16.7\nFPS:  60"}};
    for (const auto& step : steps) {
        harness.GetRuntime().SetHeadlessDelta(step.frameTime);
        harness.Advance(300);
        EXPECT_EQ(text->text, step.text);
        text->text = "scribbled";
        harness.Advance();
        EXPECT_EQ(text->text, step.text);
    }
}

TEST(FpsCounter, UpdateLevelTextWritesTheOptionalLabel) {
    engine::Harness harness;
    engine::RegisterUiComponents(harness.Components());
    RegisterDebugComponents(harness.Components());
    ASSERT_TRUE(harness.LoadSceneText(kScene));
    FPSCounter* counter = harness.Find<FPSCounter>("Counter");
    ASSERT_TRUE(counter->InvokeOperation("UpdateLevelText", std::string("Level 4")));
    EXPECT_EQ(harness.Find<engine::Text>("Canvas/Level")->text, "Level 4");
    counter->levelNameText.Reset();
    counter->UpdateLevelText("Level 5");
    EXPECT_EQ(harness.Find<engine::Text>("Canvas/Level")->text, "Level 4");
}

}  // namespace
}  // namespace CoreExtensions
