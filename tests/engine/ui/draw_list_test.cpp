// The UI draw list: what each active canvas shows, back to front, with fills cut and texts as styled runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "ui_test_scene.h"

namespace engine {
namespace {

// Builds small UI scenes, turns them into a draw list and checks which items come out, in what
// order and with what geometry. The scene tests go from UiScene objects through a build call into
// a UiDrawList, whose items are compared by source name, rectangle, colour, sprite or text runs.
// The parameterised fill tests skip the scene: a bare Image appends its triangles for one
// rectangle, and their area and bounds are compared with a table row. A list may be built again
// after the scene changes and then holds just the new result.
std::vector<std::string> DrawnNames(const UiDrawList& list) {
    std::vector<std::string> names;
    for (const UiDrawItem& item : list.Items())
        names.push_back(item.source ? item.source->Name() : "?");
    return names;
}

TEST(UiDrawList, BackToFrontAcrossCanvasesSiblingsAndChildren) {
    testing::UiScene ui;
    // This canvas is set up first but ordered above the other one, so OnTop has to come out last:
    // sort order decides here, not creation order.
    ui.canvas->sortOrder = 1;
    ui.Target("OnTop", {100, 100}, {50, 50});

    GameObject& lowerCanvas = ui.harness.GetScene().CreateObject("LowerCanvas");
    lowerCanvas.AddComponent<Canvas>()->sortOrder = 0;
    GameObject& back = ui.Target("Back", {500, 500}, {400, 400}, &lowerCanvas);
    // Drawn right after its parent and before the parent's later siblings, so it covers Back but
    // lies under Front.
    ui.Target("BackChild", {10, 10}, {20, 20}, &back);
    // A canvas inside another draws where it sits, whatever its own order.
    GameObject& nested = ui.Element("Nested", {200, 200}, {100, 100}, &lowerCanvas);
    nested.AddComponent<Canvas>()->sortOrder = 100;
    ui.Target("NestedImage", {0, 0}, {10, 10}, &nested);
    ui.Target("Front", {500, 500}, {100, 100}, &lowerCanvas);
    // Three separate ways to drop out of the list follow: inactive object, disabled Image, zero
    // alpha. If one stopped working, its name would turn up in the expected list.
    ui.Target("Hidden", {1, 1}, {1, 1}, &lowerCanvas).SetActive(false);
    ui.Target("Disabled", {1, 1}, {1, 1}, &lowerCanvas).GetComponent<Image>()->SetEnabled(false);
    // Zero alpha removes the image from drawing alone; the pointer routing tests show that such an
    // image still takes a press.
    ui.Target("Transparent", {1, 1}, {1, 1}, &lowerCanvas).GetComponent<Image>()->color.w = 0.0f;

    UiDrawList list;
    ui.pointer.System().BuildDrawList(list);
    EXPECT_EQ(DrawnNames(list),
              (std::vector<std::string>{"Back", "BackChild", "NestedImage", "Front", "OnTop"}));
    EXPECT_EQ(list.screenSize, (glm::vec2{1000, 2000}));

    // An inactive canvas shows nothing; rebuilding reuses the list.
    lowerCanvas.SetActive(false);
    // The list still holds the five items of the first build, so finding OnTop alone shows that a
    // build replaces old items and does not append.
    BuildUiDrawList(ui.harness.GetRuntime(), list);
    EXPECT_EQ(DrawnNames(list), (std::vector<std::string>{"OnTop"}));
}

TEST(UiDrawList, ImageItemCarriesRectColourAndSprite) {
    testing::UiScene ui({2000.0f, 4000.0f});
    auto* scaler = ui.canvasObject->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1000.0f, 2000.0f};  // scale 2
    GameObject& badge = ui.Target("Badge", {100, 200}, {50, 40});
    auto* image = badge.GetComponent<Image>();
    image->color = {0.2f, 0.4f, 0.6f, 0.8f};
    image->sprite = "crown";

    UiDrawList list;
    BuildUiDrawList(ui.harness.GetRuntime(), list);
    ASSERT_EQ(list.Count(), 1u);
    const UiDrawItem& item = list.Items()[0];
    EXPECT_EQ(item.kind, UiDrawKind::Image);
    // In canvas units the badge spans 100 ± 25 by 200 ± 20, that is (75, 180) to (125, 220). Scale
    // 2 turns this into (150, 360) to (250, 440) pixels.
    EXPECT_EQ(item.rect, (UiRect{{150, 360}, {250, 440}}));
    EXPECT_EQ(item.color, image->color);
    EXPECT_EQ(item.sprite, "crown");
    // An uncut rectangle is two triangles with three corners each, none of them shared.
    EXPECT_EQ(item.triangles.size(), 6u);
    EXPECT_FLOAT_EQ(Image::TrianglesArea(item.triangles), 100.0f * 80.0f);
}

TEST(UiDrawList, TextItemHasRunsAndPixelFontSize) {
    testing::UiScene ui({2000.0f, 4000.0f});
    ui.canvasObject->AddComponent<CanvasScaler>()->referenceResolution = {1000.0f, 2000.0f};
    GameObject& board = ui.Element("Ranking", {500, 1500}, {400, 300});
    auto* text = board.AddComponent<Text>();
    text->text = "1. Emma\n<color=#FF0000>2. YOU</color>\n";
    text->fontSize = 30.0f;
    text->alignment = TextAlignment::MiddleCenter;
    // A second Text on the same object; the count of 1 below proves that an empty text yields no
    // item at all.
    board.AddComponent<Text>()->text = "";  // nothing to show

    UiDrawList list;
    BuildUiDrawList(ui.harness.GetRuntime(), list);
    ASSERT_EQ(list.Count(), 1u);
    const UiDrawItem& item = list.Items()[0];
    EXPECT_EQ(item.kind, UiDrawKind::Text);
    // Font size is given in canvas units: 30 at scale 2 becomes 60 pixels.
    EXPECT_FLOAT_EQ(item.fontSize, 60.0f);
    EXPECT_EQ(item.alignment, TextAlignment::MiddleCenter);
    // 500 ± 200 by 1500 ± 150 units gives (300, 1350) to (700, 1650), doubled to pixels.
    EXPECT_EQ(item.rect, (UiRect{{600, 2700}, {1400, 3300}}));
    // The newline after the closing tag is a third run, because it falls back to the label's own
    // colour.
    ASSERT_EQ(item.runs.size(), 3u);
    EXPECT_EQ(item.runs[1].text, "2. YOU");
    EXPECT_EQ(item.runs[1].color, (glm::vec4{1, 0, 0, 1}));
}

using Fill = Image::FillMethod;

// One fill setting with its expected result. Area and bounds are both needed: a quarter filled
// from the left and a quarter from the right have equal areas and differ only in bounds.
struct FillCase {
    std::string name;
    Fill method;
    // The meaning depends on the method: in the table, 1 is the right edge for Horizontal and
    // Radial360, the top for Vertical and the left for Radial180.
    int32_t origin;
    bool isClockwise;
    float amount;
    // Kept apart from amount because the two can differ: an amount over 1 is clamped, and a
    // Radial90 sweep does not cut area in proportion to its angle.
    float areaFraction;
    // Bounds of the visible part, in fractions of the rectangle.
    glm::vec2 boundsMin, boundsMax;
};

void PrintTo(const FillCase& c, std::ostream* out) {
    *out << c.name;
}

class FillTable : public ::testing::TestWithParam<FillCase> {};

// On a 200 x 100 rectangle: radial fills are measured in the image's own square, then stretched.
TEST_P(FillTable, VisiblePartOfFilledImage) {
    const FillCase& c = GetParam();
    Image image;
    image.imageType = Image::ImageType::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.isFillClockwise = c.isClockwise;
    image.fillAmount = c.amount;
    // Neither square nor at the origin, so a forgotten offset or a mix-up of width and height
    // changes the result.
    const UiRect rect{{100, 100}, {300, 200}};
    std::vector<glm::vec2> triangles;
    image.AppendVisibleTriangles(rect, triangles);
    ASSERT_EQ(triangles.size() % 3, 0u);
    ASSERT_FALSE(triangles.empty());
    EXPECT_NEAR(Image::TrianglesArea(triangles) / (200.0f * 100.0f), c.areaFraction, 1e-4f);
    // Starts inverted, so the first corner replaces both ends. The check for an empty list above
    // keeps these start values from reaching the comparisons.
    glm::vec2 low{1e9f}, high{-1e9f};
    for (const glm::vec2& corner : triangles) {
        const glm::vec2 unit = (corner - rect.min) / rect.Size();
        low = glm::min(low, unit);
        high = glm::max(high, unit);
    }
    EXPECT_NEAR(low.x, c.boundsMin.x, 1e-4f);
    EXPECT_NEAR(low.y, c.boundsMin.y, 1e-4f);
    EXPECT_NEAR(high.x, c.boundsMax.x, 1e-4f);
    EXPECT_NEAR(high.y, c.boundsMax.y, 1e-4f);
}

// A quarter of a 90 degree sweep is 22.5 degrees. Clockwise from the left edge, it cuts a triangle
// of height 1 and width tan(22.5°), about 0.414, so its area is about 0.207 and not 0.25.
const float kTan22 = std::tan(22.5f * 3.14159265f / 180.0f);

INSTANTIATE_TEST_SUITE_P(
    Fills, FillTable,
    ::testing::Values(
        FillCase{"horizontal_from_left", Fill::Horizontal, 0, true, 0.25f, 0.25f, {0, 0}, {0.25f, 1}},
        FillCase{"horizontal_from_right", Fill::Horizontal, 1, true, 0.25f, 0.25f, {0.75f, 0}, {1, 1}},
        FillCase{"horizontal_over_one_clamps", Fill::Horizontal, 0, true, 1.5f, 1.0f, {0, 0}, {1, 1}},
        FillCase{"vertical_from_bottom", Fill::Vertical, 0, true, 0.5f, 0.5f, {0, 0}, {1, 0.5f}},
        FillCase{"vertical_from_top", Fill::Vertical, 1, true, 0.3f, 0.3f, {0, 0.7f}, {1, 1}},
        FillCase{
            "radial360_top_clockwise_quarter", Fill::Radial360, 2, true, 0.25f, 0.25f, {0.5f, 0.5f}, {1, 1}},
        FillCase{
            "radial360_top_counter_quarter", Fill::Radial360, 2, false, 0.25f, 0.25f, {0, 0.5f}, {0.5f, 1}},
        FillCase{"radial360_bottom_clockwise_half", Fill::Radial360, 0, true, 0.5f, 0.5f, {0, 0}, {0.5f, 1}},
        FillCase{"radial360_right_counter_eighth",
                 Fill::Radial360,
                 1,
                 false,
                 0.125f,
                 0.125f,
                 {0.5f, 0.5f},
                 {1, 1}},
        FillCase{"radial360_three_quarters", Fill::Radial360, 2, true, 0.75f, 0.75f, {0, 0}, {1, 1}},
        FillCase{"radial360_full", Fill::Radial360, 0, true, 1.0f, 1.0f, {0, 0}, {1, 1}},
        FillCase{"radial180_bottom_clockwise_half", Fill::Radial180, 0, true, 0.5f, 0.5f, {0, 0}, {0.5f, 1}},
        FillCase{"radial180_left_counter_half", Fill::Radial180, 1, false, 0.5f, 0.5f, {0, 0}, {1, 0.5f}},
        FillCase{"radial180_full", Fill::Radial180, 2, false, 1.0f, 1.0f, {0, 0}, {1, 1}},
        FillCase{"radial90_bottom_left_clockwise_quarter",
                 Fill::Radial90,
                 0,
                 true,
                 0.25f,
                 0.5f * kTan22,
                 {0, 0},
                 {kTan22, 1}},
        FillCase{"radial90_top_right_counter_half", Fill::Radial90, 2, false, 0.5f, 0.5f, {0, 0}, {1, 1}},
        FillCase{"bad_origin_reads_as_first", Fill::Radial360, 9, true, 0.5f, 0.5f, {0, 0}, {0.5f, 1}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.name; });

TEST(ImageFill, EmptyFillShowsNothingAndIsLeftOutOfTheList) {
    testing::UiScene ui;
    auto* image = ui.Target("Progress", {100, 100}, {100, 20}).GetComponent<Image>();
    image->imageType = Image::ImageType::Filled;
    image->fillMethod = Fill::Horizontal;
    // A fill of zero leaves no triangles, and the image is then left out of the list instead of
    // being added as an empty item.
    image->fillAmount = 0.0f;
    UiDrawList list;
    BuildUiDrawList(ui.harness.GetRuntime(), list);
    EXPECT_EQ(list.Count(), 0u);

    // Fill amounts past the ends are clamped, the way the stone-break progress reaches exactly 1.
    image->fillAmount = -0.5f;
    BuildUiDrawList(ui.harness.GetRuntime(), list);
    EXPECT_EQ(list.Count(), 0u);
    image->fillAmount = 0.1f;
    BuildUiDrawList(ui.harness.GetRuntime(), list);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_NEAR(Image::TrianglesArea(list.Items()[0].triangles), 0.1f * 100.0f * 20.0f, 1e-3f);
    // The rectangle stays the full 100 by 20 although a tenth is visible: a fill cuts the
    // triangles and leaves rect alone.
    EXPECT_EQ(list.Items()[0].rect, (UiRect{{50, 90}, {150, 110}}));
}

}  // namespace
}  // namespace engine
