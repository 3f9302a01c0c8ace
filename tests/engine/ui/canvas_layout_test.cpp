// Canvas scaling and rectangle resolution: how big a canvas unit is on a given screen, and where each
// element lands through its parent chain.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "ui_test_scene.h"

namespace engine {
namespace {

using Mode = CanvasScaler::ScaleMode;
using Match = CanvasScaler::ScreenMatchMode;

// One row of the scale table: the scaler's settings, a screen in pixels and the factor expected
// for it. Rows are filled by position, and several fields share a type, so swapping reference with
// screen, or match with constantFactor, still compiles and only shows as a wrong factor. Keep the
// field order in step with the rows below.
struct ScaleCase {
    std::string name;
    Mode mode;
    Match matchMode;
    float match;
    glm::vec2 reference;
    float constantFactor;
    glm::vec2 screen;
    float expected;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ScaleCase.
// Without it a failing row would be printed as raw bytes instead of by its name.
void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << c.name;
}

class CanvasScaleTable : public ::testing::TestWithParam<ScaleCase> {};

// The scaler here belongs to no object and no canvas: ScaleFactorFor must work from the scaler's
// own fields and the screen passed in. The tolerance allows for float rounding in the logarithmic
// blend.
TEST_P(CanvasScaleTable, ScaleFactorForScreen) {
    const ScaleCase& c = GetParam();
    CanvasScaler scaler;
    scaler.uiScaleMode = c.mode;
    scaler.screenMatchMode = c.matchMode;
    scaler.matchWidthOrHeight = c.match;
    scaler.referenceResolution = c.reference;
    scaler.scaleFactor = c.constantFactor;
    EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.expected, 1e-4f);
}

const glm::vec2 kPhone{1080.0f, 1920.0f};

// With width ratio w, height ratio h and match m held to 0 .. 1, the blend is 2^((1 - m) * log2 w
// + m * log2 h). For log_blend_quarter w is 2, h is 0.5 and m is 0.25, so the exponent is 0.75 -
// 0.25 = 0.5 and the factor about 1.414. Expand takes the smaller ratio, Shrink the larger. A zero
// screen, reference or constant factor gives 1, so that sizes can still be divided by the factor.
// Row names become test names: keep them unique, with letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Scaler, CanvasScaleTable,
    ::testing::Values(
        ScaleCase{"half_size_screen_by_width",
                  Mode::ScaleWithScreenSize,
                  Match::MatchWidthOrHeight,
                  0.0f,
                  kPhone,
                  1,
                  {540, 960},
                  0.5f},
        ScaleCase{"half_size_screen_by_height",
                  Mode::ScaleWithScreenSize,
                  Match::MatchWidthOrHeight,
                  1.0f,
                  kPhone,
                  1,
                  {540, 960},
                  0.5f},
        ScaleCase{"tall_phone_by_width",
                  Mode::ScaleWithScreenSize,
                  Match::MatchWidthOrHeight,
                  0.0f,
                  kPhone,
                  1,
                  {1080, 2340},
                  1.0f},
        ScaleCase{"tall_phone_by_height",
                  Mode::ScaleWithScreenSize,
                  Match::MatchWidthOrHeight,
                  1.0f,
                  kPhone,
                  1,
                  {1080, 2340},
                  2340.0f / 1920.0f},
        ScaleCase{"tall_phone_half_way",
                  Mode::ScaleWithScreenSize,
                  Match::MatchWidthOrHeight,
                  0.5f,
                  kPhone,
                  1,
                  {1080, 2340},
                  std::sqrt(2340.0f / 1920.0f)},
        // The blend is logarithmic: twice as wide and half as tall as the reference is no scale at all
        // (an arithmetic blend would give 1.25).
        ScaleCase{"log_blend_cancels",
                  Mode::ScaleWithScreenSize,
                  Match::MatchWidthOrHeight,
                  0.5f,
                  {1000, 1000},
                  1,
                  {2000, 500},
                  1.0f},
        ScaleCase{"log_blend_quarter",
                  Mode::ScaleWithScreenSize,
                  Match::MatchWidthOrHeight,
                  0.25f,
                  {1000, 1000},
                  1,
                  {2000, 500},
                  std::exp2(0.5f)},
        ScaleCase{"match_above_one_clamps",
                  Mode::ScaleWithScreenSize,
                  Match::MatchWidthOrHeight,
                  3.0f,
                  kPhone,
                  1,
                  {1080, 2340},
                  2340.0f / 1920.0f},
        ScaleCase{"match_below_zero_clamps",
                  Mode::ScaleWithScreenSize,
                  Match::MatchWidthOrHeight,
                  -1.0f,
                  kPhone,
                  1,
                  {2160, 2340},
                  2.0f},
        ScaleCase{"expand_takes_smaller",
                  Mode::ScaleWithScreenSize,
                  Match::Expand,
                  0.0f,
                  {1000, 1000},
                  1,
                  {2000, 500},
                  0.5f},
        ScaleCase{"shrink_takes_larger",
                  Mode::ScaleWithScreenSize,
                  Match::Shrink,
                  0.0f,
                  {1000, 1000},
                  1,
                  {2000, 500},
                  2.0f},
        // What the canvas reference scaler sets up on a 1536 x 2048 tablet: a reference about 2494.6 wide.
        ScaleCase{"reference_widened_for_tablet",
                  Mode::ScaleWithScreenSize,
                  Match::MatchWidthOrHeight,
                  0.0f,
                  {1536.0f * 0.75f / 0.4618f, 2048},
                  1,
                  {1536, 2048},
                  0.4618f / 0.75f},
        ScaleCase{"constant_pixel_size",
                  Mode::ConstantPixelSize,
                  Match::MatchWidthOrHeight,
                  0.0f,
                  kPhone,
                  2.5f,
                  {300, 300},
                  2.5f},
        ScaleCase{"constant_zero_factor_is_one",
                  Mode::ConstantPixelSize,
                  Match::MatchWidthOrHeight,
                  0.0f,
                  kPhone,
                  0,
                  {300, 300},
                  1.0f},
        ScaleCase{"minimised_window_is_one",
                  Mode::ScaleWithScreenSize,
                  Match::MatchWidthOrHeight,
                  0.5f,
                  kPhone,
                  1,
                  {0, 0},
                  1.0f},
        ScaleCase{"zero_reference_is_one",
                  Mode::ScaleWithScreenSize,
                  Match::MatchWidthOrHeight,
                  0.5f,
                  {0, 1920},
                  1,
                  {1080, 1920},
                  1.0f}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

// Matching by height, the factor is 2340 / 1920 = 1.21875, so the canvas is 1080 / 1.21875, about
// 886.2 units wide, and 1920 high. The scale mode is not set here, so the test also relies on the
// scaler's default being to scale with the screen.
TEST(CanvasSize, ScreenDividedByScaleAndTheRectangleAroundThePivot) {
    testing::UiScene ui({1080.0f, 2340.0f});
    auto* scaler = ui.canvasObject->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080.0f, 1920.0f};
    scaler->matchWidthOrHeight = 1.0f;

    // No frame is advanced between setting the scaler and this read, so the factor has to follow
    // the fields without waiting for an update.
    EXPECT_NEAR(ui.canvas->ScaleFactor(), 1.21875f, 1e-5f);
    EXPECT_NEAR(ui.canvas->Size().x, 1080.0f / 1.21875f, 1e-3f);
    EXPECT_NEAR(ui.canvas->Size().y, 1920.0f, 1e-3f);
    const UiRect rect = ui.canvasObject->GetComponent<RectTransform>()->Rect();
    EXPECT_NEAR(rect.Width(), 1080.0f / 1.21875f, 1e-3f);
    EXPECT_NEAR(rect.Height(), 1920.0f, 1e-3f);
    // The rectangle is in the canvas's own units around its pivot in the middle, so the bottom
    // edge is at -1920 / 2.
    EXPECT_NEAR(rect.min.y, -960.0f, 1e-3f);
    EXPECT_EQ(ui.canvas->Rect(), rect);
    // Whatever the units, the canvas covers the screen exactly.
    const UiRect screen = ui.canvasObject->GetComponent<RectTransform>()->ScreenRect();
    // Back in pixels, about 886.2 units times 1.21875 is 1080 again, and the origin is the
    // bottom-left corner of the screen rather than the pivot.
    EXPECT_NEAR(screen.min.x, 0.0f, 1e-3f);
    EXPECT_NEAR(screen.max.x, 1080.0f, 1e-3f);
    EXPECT_NEAR(screen.max.y, 2340.0f, 1e-3f);

    // The platform reports a new screen: the canvas follows on the next read.
    ui.pointer.SetScreenSize({540.0f, 1170.0f});
    // Half the screen gives 1170 / 1920 = 0.609375. The height in units stays 1920, because screen
    // and factor shrink together.
    EXPECT_NEAR(ui.canvas->ScaleFactor(), 1.21875f / 2.0f, 1e-5f);
    EXPECT_NEAR(ui.canvas->Size().y, 1920.0f, 1e-3f);
}

// One row of the anchor table. Anchors are fractions of the parent's rectangle and the pivot a
// fraction of the element's own. Five fields of the same type stand in a row, so a slip in their
// order compiles and shows only as a wrong rectangle.
struct RectCase {
    std::string name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Expected screen rectangle in canvas units from the canvas's bottom-left corner.
    UiRect expected;
};

// The row is printed as part of the tuple that pairs it with a scale factor; gtest uses this for
// the row's half.
void PrintTo(const RectCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case runs on a canvas of 1000 x 2000 units at two scale factors.
class RectResolutionTable : public ::testing::TestWithParam<std::tuple<RectCase, float>> {};

// Each row's expected rectangle is written once, in canvas units, and multiplied by the scale to
// get pixels. A mistake that mixes units with pixels can pass at scale 1 but not at scale 2.
TEST_P(RectResolutionTable, ResolvesToScreenRectangle) {
    const auto& [c, scale] = GetParam();
    // The screen grows with the factor, so the canvas stays 1000 x 2000 units: at scale 2 the
    // screen is 2000 x 4000 pixels.
    testing::UiScene ui(glm::vec2{1000.0f, 2000.0f} * scale);
    auto* scaler = ui.canvasObject->AddComponent<CanvasScaler>();
    // Constant pixel size makes the factor exactly the number given, whatever the screen and the
    // reference resolution are.
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = scale;
    // A direct child of the canvas object, so the anchors are fractions of the full 1000 x 2000
    // units.
    GameObject& object = ui.harness.GetScene().CreateObject("Element", &ui.canvasObject->GetTransform());
    auto* rect = object.AddComponent<RectTransform>();
    rect->SetAnchors(c.anchorMin, c.anchorMax, c.pivot);
    rect->anchoredPosition = c.anchoredPosition;
    rect->sizeDelta = c.sizeDelta;

    const UiRect screen = rect->ScreenRect();
    // For the centred row at scale 2, the left edge at 450 units must land on pixel 900.
    EXPECT_NEAR(screen.min.x, c.expected.min.x * scale, 1e-3f);
    EXPECT_NEAR(screen.min.y, c.expected.min.y * scale, 1e-3f);
    EXPECT_NEAR(screen.max.x, c.expected.max.x * scale, 1e-3f);
    EXPECT_NEAR(screen.max.y, c.expected.max.y * scale, 1e-3f);
    // The own-unit rectangle has the same size, around the pivot.
    EXPECT_NEAR(rect->Rect().Width(), c.expected.Width(), 1e-3f);
    // In own units the pivot is the origin: a width of 100 starts at -50 with the pivot in the
    // middle, and at 0 with the pivot on the left edge.
    EXPECT_NEAR(rect->Rect().min.x, -c.pivot.x * c.expected.Width(), 1e-3f);
    const glm::vec2 pivotAt = rect->PivotScreenPosition();
    // The pivot is found again from the expected rectangle. For horizontal_band it is 50 + 0.5 *
    // 900 = 500 across and 1060 + 0.5 * 80 = 1100 up, which makes pixel (1000, 2200) at scale 2.
    EXPECT_NEAR(pivotAt.x, (c.expected.min.x + c.pivot.x * c.expected.Width()) * scale, 1e-3f);
    EXPECT_NEAR(pivotAt.y, (c.expected.min.y + c.pivot.y * c.expected.Height()) * scale, 1e-3f);
}

// An element's size is the parent's size times the anchor span, plus sizeDelta; its pivot sits at
// the pivot's fraction of the anchor box, plus anchoredPosition. For horizontal_band the width is
// 1000 - 100 = 900 and the height 0 + 80, with the pivot at (500, 1000 + 100), which gives 50 ..
// 950 by 1060 .. 1140. A negative sizeDelta on stretched anchors is therefore an inset, shared
// between the sides by the pivot.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectResolutionTable,
    ::testing::Combine(
        ::testing::Values(
            RectCase{"centred",
                     {0.5f, 0.5f},
                     {0.5f, 0.5f},
                     {0.5f, 0.5f},
                     {0, 0},
                     {100, 50},
                     {{450, 975}, {550, 1025}}},
            RectCase{"centred_offset",
                     {0.5f, 0.5f},
                     {0.5f, 0.5f},
                     {0.5f, 0.5f},
                     {-100, 300},
                     {100, 50},
                     {{350, 1275}, {450, 1325}}},
            RectCase{
                "bottom_left_corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {{10, 20}, {110, 70}}},
            RectCase{"top_right_corner",
                     {1, 1},
                     {1, 1},
                     {1, 1},
                     {-10, -10},
                     {100, 100},
                     {{890, 1890}, {990, 1990}}},
            RectCase{"pivot_top_left",
                     {0.5f, 0.5f},
                     {0.5f, 0.5f},
                     {0, 1},
                     {0, 0},
                     {100, 100},
                     {{500, 900}, {600, 1000}}},
            RectCase{"stretch_full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {1000, 2000}}},
            RectCase{
                "stretch_inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {{10, 20}, {990, 1980}}},
            RectCase{"stretch_inset_shifted",
                     {0, 0},
                     {1, 1},
                     {0.5f, 0.5f},
                     {5, -5},
                     {-20, -40},
                     {{15, 15}, {995, 1975}}},
            RectCase{"horizontal_band",
                     {0, 0.5f},
                     {1, 0.5f},
                     {0.5f, 0.5f},
                     {0, 100},
                     {-100, 80},
                     {{50, 1060}, {950, 1140}}},
            RectCase{"top_strip_pivot_top",
                     {0, 1},
                     {1, 1},
                     {0.5f, 1},
                     {0, 0},
                     {0, 200},
                     {{0, 1800}, {1000, 2000}}},
            RectCase{"anchor_box_quarter",
                     {0.25f, 0.25f},
                     {0.75f, 0.5f},
                     {0, 0},
                     {0, 0},
                     {0, 0},
                     {{250, 500}, {750, 1000}}}),
        ::testing::Values(1.0f, 2.0f)),
    [](const ::testing::TestParamInfo<std::tuple<RectCase, float>>& info) {
        // The suffix is written out because std::to_string of a float contains a dot, which gtest
        // does not accept in a test name. A third scale factor would need its own suffix, since
        // names must be unique.
        return std::get<0>(info.param).name + (std::get<1>(info.param) == 1.0f ? "_scale1" : "_scale2");
    });

// Every step of a long chain counts, however deep: forty boxes, each one unit right of its parent's left
// edge and two above its bottom.
TEST(RectChain, ADeepChainResolvesEveryStep) {
    // No scaler is added, and the expected numbers below count one canvas unit as one pixel.
    testing::UiScene ui({1000.0f, 2000.0f});
    // Null for the first box only, which then hangs directly on the canvas; each later box hangs
    // on the one before it.
    GameObject* parent = nullptr;
    RectTransform* deepest = nullptr;
    for (int depth = 0; depth < 40; ++depth) {
        // The position given is the box's centre from its parent's bottom-left corner: 6 - 10 / 2
        // = 1 to the right and 7 - 10 / 2 = 2 up.
        GameObject& box = ui.Element("Box" + std::to_string(depth), {6.0f, 7.0f}, {10.0f, 10.0f}, parent);
        deepest = box.GetComponent<RectTransform>();
        parent = &box;
    }
    // Forty steps of (1, 2) give a corner at (40, 80). Whole numbers this small are exact in a
    // float, so no tolerance is needed even after forty additions.
    EXPECT_EQ(deepest->ScreenRect(), (UiRect{{40.0f, 80.0f}, {50.0f, 90.0f}}));
}

// A chain: a stretched panel inset from the canvas, an object without a rectangle in between, a button in
// the panel's top-right corner, a label centred in the button; then the panel is scaled about its pivot.
TEST(RectChain, ResolvesThroughParentsPassThroughAndScale) {
    testing::UiScene ui({1000.0f, 2000.0f});
    Scene& scene = ui.harness.GetScene();
    GameObject& panel = scene.CreateObject("Panel", &ui.canvasObject->GetTransform());
    auto* panelRect = panel.AddComponent<RectTransform>();
    // Stretched over the canvas, the panel is 1000 - 200 = 800 wide and 2000 - 400 = 1600 high,
    // still centred on (500, 1000).
    panelRect->SetAnchors({0, 0}, {1, 1}, {0.5f, 0.5f});
    panelRect->sizeDelta = {-200, -400};                                     // 100 .. 900 by 200 .. 1800
    GameObject& group = scene.CreateObject("Group", &panel.GetTransform());  // no RectTransform
    GameObject& button = scene.CreateObject("Button", &group.GetTransform());
    auto* buttonRect = button.AddComponent<RectTransform>();
    // Anchors and pivot are all the top-right corner, so the position is the offset between the
    // two corners. The group has no rectangle, so the panel's corner counts: 900 - 20 = 880 across
    // and 1800 - 20 = 1780 up.
    buttonRect->SetAnchors({1, 1}, {1, 1}, {1, 1});
    buttonRect->anchoredPosition = {-20, -20};
    buttonRect->sizeDelta = {200, 100};  // 680 .. 880 by 1680 .. 1780
    GameObject& label = scene.CreateObject("Label", &button.GetTransform());
    auto* labelRect = label.AddComponent<RectTransform>();
    // The label's anchors and pivot are left at their defaults, which must be the middle for it to
    // be centred on the button's centre, (780, 1730).
    labelRect->sizeDelta = {50, 20};  // centred in the button: 755 .. 805 by 1720 .. 1740

    // Read once before the panel is scaled, so the reads after it also show that no rectangle from
    // this first pass is kept.
    EXPECT_EQ(buttonRect->ScreenRect(), (UiRect{{680, 1680}, {880, 1780}}));
    EXPECT_EQ(labelRect->ScreenRect(), (UiRect{{755, 1720}, {805, 1740}}));

    // Half scale about the panel's pivot, the screen centre (500, 1000): every point halves its distance.
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    EXPECT_EQ(panelRect->ScreenRect(), (UiRect{{300, 600}, {700, 1400}}));
    // The button's right edge was 380 from the pivot and is now 190, at 690; its top was 780 above
    // and is now 390, at 1390. The scale sits on the panel, so the button gets it only through its
    // parents.
    EXPECT_EQ(buttonRect->ScreenRect(), (UiRect{{590, 1340}, {690, 1390}}));
    EXPECT_EQ(labelRect->ScreenRect(), (UiRect{{627.5f, 1360}, {652.5f, 1370}}));
    // Own units are not scaled: the button is still 200 x 100 of them.
    EXPECT_EQ(buttonRect->Rect().Size(), (glm::vec2{200, 100}));

    // The way back from pixels has to undo both the panel's scale and the button's pivot offset.
    const glm::vec2 local = buttonRect->ScreenToLocal({690, 1390});
    EXPECT_NEAR(local.x, 0.0f, 1e-4f);  // the pivot is the top-right corner
    EXPECT_NEAR(local.y, 0.0f, 1e-4f);
    // The button's bottom-left corner in own units: halved, (-200, -100) becomes (-100, -50) from
    // the top-right corner at (690, 1390).
    const glm::vec2 back = buttonRect->LocalToScreen({-200, -100});
    EXPECT_NEAR(back.x, 590.0f, 1e-4f);
    EXPECT_NEAR(back.y, 1340.0f, 1e-4f);
    // The search for the canvas climbs past the group, which has no rectangle, without stopping
    // there.
    EXPECT_EQ(labelRect->GetCanvas(), ui.canvas);
}

// With no canvas there is neither a factor nor a screen to place the element on: the pivot stays
// at (0, 0) and the 40 x 20 size is spread evenly around it.
TEST(RectChain, ElementOutsideAnyCanvasResolvesAroundTheOrigin) {
    testing::UiScene ui;
    GameObject& loose = ui.harness.GetScene().CreateObject("Loose");
    auto* rect = loose.AddComponent<RectTransform>();
    rect->sizeDelta = {40, 20};
    EXPECT_EQ(rect->GetCanvas(), nullptr);
    EXPECT_EQ(rect->ScreenRect(), (UiRect{{-20, -10}, {20, 10}}));
}

// The element's only canvas is switched off, so the search ends with null instead of returning the
// disabled one. Both answers follow the enabled state at once, with no frame advanced in between.
TEST(RectChain, DisabledCanvasIsNoCanvas) {
    testing::UiScene ui;
    GameObject& element = ui.Element("Element", {100, 100}, {50, 50});
    ui.canvas->SetEnabled(false);
    EXPECT_EQ(element.GetComponent<RectTransform>()->GetCanvas(), nullptr);
    EXPECT_FALSE(ui.canvas->IsRootCanvas());
    ui.canvas->SetEnabled(true);
    EXPECT_TRUE(ui.canvas->IsRootCanvas());
}

}  // namespace
}  // namespace engine
