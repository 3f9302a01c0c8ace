// The reference resolution the scaler gets for a screen, once, when created; and nothing without a scaler.

#include <gtest/gtest.h>

#include "core_extensions/annotations/canvas_reference_scaler.h"
#include "core_extensions/annotations/register_annotation_components.h"
#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/ui/register_ui_components.h"
#include "engine/testing/ui_test_input.h"

namespace CoreExtensions {
namespace {

using engine::CanvasScaler;

// Checks what CanvasReferenceScaler writes into the CanvasScaler on the same object. The fixture
// builds a canvas while it is inactive, lets a test configure the reference scaler, then activates
// the object, which triggers the one adjustment. The tests read the result from the returned
// CanvasScaler: reference resolution, scale mode and match value. The last test takes the same
// path through a scene file instead of the fixture's helper. The screen size has to be set before
// activation, because later changes are not picked up.
class CanvasReferenceScalerTest : public ::testing::Test {
protected:
    engine::Harness harness;
    engine::UiTestInput input{harness};

    // An object with a scaler; the reference scaler is added last, so it is created with the given fields.
    CanvasScaler* AddScaledCanvas(const std::function<void(CanvasReferenceScaler&)>& configure = {}) {
        engine::GameObject& canvas = harness.GetScene().CreateObject("Canvas");
        // While the object is inactive the adjustment waits, so configure can still change the
        // fields. Adding the components to an active object would adjust with the defaults.
        canvas.SetActive(false);
        auto* scaler = canvas.AddComponent<CanvasScaler>();
        // The mode and match set here differ from the reference scaler's defaults,
        // ScaleWithScreenSize and 0, so a test can tell a copied value from one left alone.
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        scaler->matchWidthOrHeight = 0.3f;
        auto* reference = canvas.AddComponent<CanvasReferenceScaler>();
        if (configure)
            configure(*reference);
        canvas.SetActive(true);
        return scaler;
    }
};

TEST_F(CanvasReferenceScalerTest, TheReferenceWidthFollowsTheScreenAspect) {
    struct Case {
        glm::vec2 screen;
        glm::vec2 mainReference;
        glm::vec2 expected;
    };
    // The height stays that of the main reference, and the width is scaled by the screen aspect
    // over 0.4618. For 1080 x 1920 that is 0.5625 / 0.4618 * 1000 = 1218.06, and 4618 x 10000
    // leaves the width at 1536. A screen with a zero side keeps the main reference unchanged.
    const Case cases[] = {
        {{1080, 2340}, {1536, 2048}, {1535.13f, 2048}}, {{1536, 2048}, {1536, 2048}, {2494.59f, 2048}},
        {{4618, 10000}, {1536, 2048}, {1536, 2048}},    {{2340, 1080}, {1536, 2048}, {7206.58f, 2048}},
        {{1080, 1920}, {1000, 3000}, {1218.06f, 3000}}, {{0, 1920}, {1536, 2048}, {1536, 2048}},
        {{1080, 0}, {1536, 2048}, {1536, 2048}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::to_string(testCase.screen.x) + " x " + std::to_string(testCase.screen.y));
        input.SetScreenSize(testCase.screen);

        // Each round adds another object called "Canvas" to the same scene, so the result is read
        // through the returned pointer and not looked up by name.
        const CanvasScaler* scaler = AddScaledCanvas(
            [&](CanvasReferenceScaler& r) { r.mainReferenceResolution = testCase.mainReference; });

        EXPECT_NEAR(scaler->referenceResolution.x, testCase.expected.x, 0.01f);
        EXPECT_FLOAT_EQ(scaler->referenceResolution.y, testCase.expected.y);
    }
}

TEST_F(CanvasReferenceScalerTest, CopiesTheScaleModeAndMatchIntoTheScaler) {
    const CanvasScaler* defaults = AddScaledCanvas();
    EXPECT_EQ(defaults->uiScaleMode, CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_FLOAT_EQ(defaults->matchWidthOrHeight, 0.0f);

    const CanvasScaler* configured = AddScaledCanvas([](CanvasReferenceScaler& r) {
        r.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        r.matchWidthOrHeight = 0.75f;
    });
    EXPECT_EQ(configured->uiScaleMode, CanvasScaler::ScaleMode::ConstantPixelSize);
    EXPECT_FLOAT_EQ(configured->matchWidthOrHeight, 0.75f);
}

TEST_F(CanvasReferenceScalerTest, AdjustsOnceAndNotWhenTheScreenTurns) {
    input.SetScreenSize({1080, 2340});
    const CanvasScaler* scaler = AddScaledCanvas();
    const glm::vec2 adjusted = scaler->referenceResolution;

    // Adjusting again for the turned screen would give a width near 7206.58 instead of 1535.13, so
    // even one repeat within these three frames would show.
    input.SetScreenSize({2340, 1080});
    harness.Advance(3);

    EXPECT_EQ(scaler->referenceResolution, adjusted);
}

TEST_F(CanvasReferenceScalerTest, WithoutAScalerItDoesNothingAndSaysNothing) {
    engine::LogCapture log;
    engine::GameObject& object = harness.GetScene().CreateObject("Bare");
    // The object is active already, so the component comes to life with no CanvasScaler beside it.
    // Its canvasScaler handle then stays empty, and no line of any level is logged.
    auto* reference = object.AddComponent<CanvasReferenceScaler>();
    harness.Advance();

    EXPECT_FALSE(reference->canvasScaler);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(CanvasReferenceScalerTest, SceneFilesSetItsFieldsBeforeItAdjusts) {
    engine::RegisterUiComponents(harness.Components());
    RegisterAnnotationComponents(harness.Components());
    input.SetScreenSize({1080, 1920});

    // The reference scaler is listed before the CanvasScaler it needs, so it must not adjust until
    // all components of the object exist. The file also gives the CanvasScaler mode 0, which the
    // copied mode 1 has to replace.
    ASSERT_TRUE(harness.LoadSceneText(R"({"objects": [ {"name": "Canvas", "components": [
        {"type": "CanvasReferenceScaler", "mainReferenceResolution": [1000, 3000], "matchWidthOrHeight": 1,
         "uiScaleMode": 1},
        {"type": "CanvasScaler", "uiScaleMode": 0} ] } ]})"));

    const auto* scaler = harness.Find<CanvasScaler>("Canvas");
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(harness.Find<CanvasReferenceScaler>("Canvas")->canvasScaler.Get(), scaler);
    EXPECT_EQ(scaler->uiScaleMode, CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1.0f);
    EXPECT_NEAR(scaler->referenceResolution.x, 1218.06f, 0.01f);
    EXPECT_FLOAT_EQ(scaler->referenceResolution.y, 3000.0f);
}

}  // namespace
}  // namespace CoreExtensions
