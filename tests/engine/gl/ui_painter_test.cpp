// The UI through Dear ImGui draw lists, without a GPU: the shapes plain pictures take from their place on
// the screen, the pressed look, round pictures and ring fills cut from the atlas masks, button lips,
// texts with their outline and heavier bold runs, and the font sizes baked for them.

#include <gtest/gtest.h>

#include <algorithm>

#include <imgui.h>

#include "engine/core/log.h"
#include "engine/gl/font_set.h"
#include "engine/gl/ui_painter.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

// Tells which atlas mask a vertex samples. Edges count as inside, and the slack absorbs float
// rounding in the texture coordinates.
bool IsInside(ImVec2 uv, const AtlasRegion& region) {
    constexpr float kSlack = 1e-5f;
    return uv.x >= region.uvMin.x - kSlack && uv.x <= region.uvMax.x + kSlack &&
           uv.y >= region.uvMin.y - kSlack && uv.y <= region.uvMax.y + kSlack;
}

// Tests build a scene through ui, then either inspect the draw list directly or go through
// Paint(), which turns it into ImGui vertices that can be read on the CPU. The painter is
// constructed on *fonts, so it is declared after fonts and destroyed before it.
class UiPaint : public ::testing::Test {
protected:
    testing::UiScene ui;
    ImGuiContext* context = nullptr;
    std::unique_ptr<FontSet> fonts;
    std::unique_ptr<UiPainter> painter;
    UiDrawList list;
    // ImGui frames must be closed before another begins. Paint() leaves its frame open so the
    // caller can read the vertices, and this flag tells the next Paint() or TearDown() to end it.
    bool isFrameOpen = false;

    void SetUp() override {
        context = ImGui::CreateContext();
        ImGui::SetCurrentContext(context);
        ImGuiIO& io = ImGui::GetIO();
        // Keeps ImGui from reading or writing an imgui.ini, so no window settings pass between
        // test runs.
        io.IniFilename = nullptr;
        // No platform backend fills these in, so the size and the frame time are set by hand. The
        // height of 2000 is also what turns scene y into ImGui y: 330 up from the bottom becomes
        // 1670 down from the top.
        io.DisplaySize = ImVec2(1000.0f, 2000.0f);
        io.DeltaTime = 1.0f / 60.0f;
        fonts = std::make_unique<FontSet>(*io.Fonts, STONESPRINT_UI_FONT);
        // With no GPU there are no textures to look up, so every path gets a null texture id.
        painter =
            std::make_unique<UiPainter>(*fonts, [](const std::string&) -> ImTextureID { return nullptr; });
    }
    void TearDown() override {
        if (isFrameOpen)
            ImGui::EndFrame();
        ImGui::DestroyContext(context);
    }

    // The centre is given with y up from the bottom; under a parent it counts from the parent's
    // lower left corner, so {180, 180} is the middle of a 360 x 360 parent.
    GameObject& Picture(const std::string& name, glm::vec2 centre, glm::vec2 size,
                        glm::vec4 color = {1, 1, 1, 1}, GameObject* parent = nullptr) {
        GameObject& object = ui.Target(name, centre, size, parent);
        object.GetComponent<Image>()->color = color;
        return object;
    }
    GameObject& Label(const std::string& name, const std::string& text, bool isBold, glm::vec2 centre) {
        GameObject& object = ui.Element(name, centre, {600, 120});
        auto* label = object.AddComponent<Text>();
        label->text = text;
        label->fontSize = 60.0f;
        label->isBold = isBold;
        label->alignment = TextAlignment::MiddleCenter;
        return object;
    }
    // This frame's list, painted into the background draw list of a fresh ImGui frame.
    ImDrawList& Paint() {
        if (isFrameOpen)
            ImGui::EndFrame();
        // The order matters: the list names the text sizes, RequestFonts passes them on, and
        // Update bakes them. All of that must precede NewFrame, because ImGui locks the font atlas
        // while a frame is open.
        BuildUiDrawList(ui.harness.GetRuntime(), list);
        painter->RequestFonts(list);
        fonts->Update();
        ImGui::NewFrame();
        isFrameOpen = true;
        ImDrawList& drawList = *ImGui::GetBackgroundDrawList();
        painter->Paint(list, drawList);
        return drawList;
    }
    // Returns the first item whose source has this name, or null if none was drawn. The pointer
    // looks into list, so it has to be fetched again after each rebuild of the list.
    const UiDrawItem* ItemOf(const std::string& name) const {
        for (const UiDrawItem& item : list.Items()) {
            if (item.source && item.source->Name() == name)
                return &item;
        }
        return nullptr;
    }
    // The vertices one item added: painting it alone, in its own frame.
    std::vector<ImDrawVert> VerticesOfOnly(const std::string& name) {
        // Only direct children of the roots are matched by name; an item nested deeper would
        // vanish with its parent. The named child is switched on again as well, so calls for
        // different names can follow one another.
        for (GameObject* root : ui.harness.GetScene().Roots()) {
            for (Transform* child : root->GetTransform().Children())
                child->GetGameObject().SetActive(child->GetGameObject().Name() == name);
        }
        ui.harness.Advance();
        ImDrawList& drawList = Paint();
        // Copies the vertices, since the next Paint() starts the background draw list afresh.
        return {drawList.VtxBuffer.begin(), drawList.VtxBuffer.end()};
    }
};

// The cases differ in one telling trait each: Fade covers the whole screen, Joystick is a plain
// square, Ring is a square with a filled child, Bar fills horizontally instead of around, and Hand
// is square too but has a sprite, which keeps it a rectangle.
TEST_F(UiPaint, PlainPicturesTakeTheirShapeFromTheirPlace) {
    Picture("Fade", {500, 1000}, {1000, 2000}, {0, 0, 0, 1});
    Picture("Joystick", {500, 330}, {300, 300});
    GameObject& ring = Picture("Ring", {500, 1000}, {360, 360});
    GameObject& fill = Picture("Fill", {180, 180}, {360, 360}, {1, 1, 1, 1}, &ring);
    fill.GetComponent<Image>()->imageType = Image::ImageType::Filled;
    GameObject& bar = Picture("Bar", {500, 1500}, {600, 40});
    bar.GetComponent<Image>()->imageType = Image::ImageType::Filled;
    bar.GetComponent<Image>()->fillMethod = Image::FillMethod::Horizontal;
    Picture("Next", {500, 420}, {700, 170});
    Picture("Hand", {200, 200}, {120, 120}).GetComponent<Image>()->sprite = "hand.png";
    ui.harness.Advance();
    BuildUiDrawList(ui.harness.GetRuntime(), list);

    const std::vector<std::pair<std::string, UiShape>> expected = {
        {"Fade", UiShape::Rectangle}, {"Joystick", UiShape::Disc}, {"Ring", UiShape::Ring},
        {"Fill", UiShape::Ring},      {"Bar", UiShape::Rounded},   {"Next", UiShape::Rounded},
        {"Hand", UiShape::Rectangle},
    };
    for (const auto& [name, shape] : expected) {
        SCOPED_TRACE(name);
        const UiDrawItem* item = ItemOf(name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(ShapeOf(*item, list.screenSize), shape);
    }
}

TEST_F(UiPaint, AButtonHeldDownIsDrawnDarkerUntilItIsLetGo) {
    GameObject& next = Picture("Next", {500, 420}, {700, 170}, {0.26f, 0.63f, 0.28f, 1.0f});
    next.AddComponent<Button>();
    ui.harness.Advance();
    BuildUiDrawList(ui.harness.GetRuntime(), list);
    EXPECT_EQ(PaintedColor(*ItemOf("Next")), glm::vec4(0.26f, 0.63f, 0.28f, 1.0f));

    ui.pointer.Down({500, 420});
    BuildUiDrawList(ui.harness.GetRuntime(), list);
    const glm::vec4 pressed = PaintedColor(*ItemOf("Next"));
    // Holding scales the colour to 80 percent, so red goes from 0.26 to 0.208 and green from 0.63
    // to 0.504. Alpha must stay at 1, or the held button would let the background show through.
    EXPECT_NEAR(pressed.x, 0.26f * 0.8f, 1e-5f);
    EXPECT_NEAR(pressed.y, 0.63f * 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(pressed.w, 1.0f);

    ui.pointer.Up({500, 420});
    BuildUiDrawList(ui.harness.GetRuntime(), list);
    EXPECT_EQ(PaintedColor(*ItemOf("Next")), glm::vec4(0.26f, 0.63f, 0.28f, 1.0f));
}

TEST_F(UiPaint, RoundPicturesAndRingFillsAreCutFromTheirMasks) {
    // At alpha 0.9 the disc must count as solid: a faint disc's rim uses texture coordinates
    // outside the mask and would fail the check on every vertex below.
    Picture("Joystick", {500, 330}, {300, 300}, {1, 1, 1, 0.9f});
    GameObject& dial = Picture("Dial", {500, 1000}, {360, 360});
    Image* fill = dial.GetComponent<Image>();
    fill->imageType = Image::ImageType::Filled;
    fill->fillAmount = 0.25f;
    ui.harness.Advance();

    const std::vector<ImDrawVert> disc = VerticesOfOnly("Joystick");
    ASSERT_FALSE(disc.empty());
    for (const ImDrawVert& vertex : disc) {
        EXPECT_TRUE(IsInside(vertex.uv, fonts->Disc()));
        // Screen y runs down in ImGui: the joystick's rectangle spans 1520 to 1820.
        EXPECT_GE(vertex.pos.x, 350.0f - 0.01f);
        EXPECT_LE(vertex.pos.x, 650.0f + 0.01f);
        EXPECT_GE(vertex.pos.y, 1520.0f - 0.01f);
        EXPECT_LE(vertex.pos.y, 1820.0f + 0.01f);
    }

    const std::vector<ImDrawVert> quarter = VerticesOfOnly("Dial");
    ASSERT_FALSE(quarter.empty());
    for (const ImDrawVert& vertex : quarter)
        EXPECT_TRUE(IsInside(vertex.uv, fonts->Ring()));
}

TEST_F(UiPaint, AFaintDiscGetsARimAndAButtonStandsOnALip) {
    Picture("Base", {500, 330}, {300, 300}, {1, 1, 1, 0.33f});
    Picture("Solid", {500, 900}, {300, 300}, {1, 1, 1, 0.95f});
    Picture("Next", {500, 1400}, {700, 170}, {0.26f, 0.63f, 0.28f, 1.0f}).AddComponent<Button>();
    // Same place and size as Next but without a Button, so the lip can only come from that
    // component.
    Picture("Box", {500, 1400}, {700, 170}, {0, 0, 0, 0.5f});
    ui.harness.Advance();

    // The rim is drawn with the untextured white texel, outside the disc mask.
    auto countRim = [&](const std::vector<ImDrawVert>& vertices) {
        return std::count_if(vertices.begin(), vertices.end(),
                             [&](const ImDrawVert& v) { return !IsInside(v.uv, fonts->Disc()); });
    };
    EXPECT_GT(countRim(VerticesOfOnly("Base")), 0);
    EXPECT_EQ(countRim(VerticesOfOnly("Solid")), 0);

    // The face spans 515 to 685 (y down); the lip reaches below it, a plain box does not.
    auto lowest = [](const std::vector<ImDrawVert>& vertices) {
        // With y running down, the lowest point is the largest y. An empty vertex list gives 0,
        // far short of what Next has to reach.
        float y = 0.0f;
        for (const ImDrawVert& vertex : vertices)
            y = std::max(y, vertex.pos.y);
        return y;
    };
    EXPECT_GT(lowest(VerticesOfOnly("Next")), 685.0f + 5.0f);
    EXPECT_LE(lowest(VerticesOfOnly("Box")), 685.0f + 0.5f);
}

TEST_F(UiPaint, TextsAreInkedOverADarkOutlineAndBoldRunsAreHeavier) {
    // Both labels share text, size and place, so a difference in vertex count comes from the
    // weight alone.
    Label("Plain", "Hello", false, {500, 1000});
    Label("Bold", "Hello", true, {500, 1000});
    ui.harness.Advance();

    const std::vector<ImDrawVert> plain = VerticesOfOnly("Plain");
    const std::vector<ImDrawVert> bold = VerticesOfOnly("Bold");
    ASSERT_FALSE(plain.empty());
    EXPECT_GT(bold.size(), plain.size());
    // Ink is matched as fully opaque white. The outline is black with any visible alpha: the low
    // 24 bits of the packed colour hold red, green and blue, the top byte alpha.
    const bool hasInk =
        std::any_of(plain.begin(), plain.end(), [](const ImDrawVert& v) { return v.col == IM_COL32_WHITE; });
    const bool hasOutline = std::any_of(plain.begin(), plain.end(), [](const ImDrawVert& v) {
        return (v.col & 0x00FFFFFFu) == 0 && (v.col >> 24) > 0;
    });
    EXPECT_TRUE(hasInk);
    EXPECT_TRUE(hasOutline);
    // Centred in its 600 x 120 box around (500, 1000): y down, 940 to 1060.
    for (const ImDrawVert& vertex : plain) {
        // Sideways the text must stay within its box; up and down there are 10 and 15 pixels to
        // spare beyond it.
        EXPECT_GT(vertex.pos.x, 200.0f);
        EXPECT_LT(vertex.pos.x, 800.0f);
        EXPECT_GT(vertex.pos.y, 930.0f);
        EXPECT_LT(vertex.pos.y, 1075.0f);
    }
}

TEST_F(UiPaint, FontSizesAreBakedInStepsAsTextsAskForThem) {
    for (float pixels = 10.0f; pixels <= 240.0f; pixels += 7.0f) {
        SCOPED_TRACE(pixels);
        const float step = FontSet::StepFor(pixels);
        // A baked step may fall at most half a pixel short of the size asked for, and may exceed
        // it by a quarter plus one: for 10 pixels that allows 9.5 to 13.5.
        EXPECT_GE(step, pixels - 0.5f);
        EXPECT_LE(step, pixels * 1.25f + 1.0f);
    }
    // The first Update bakes even though nothing was requested; the second finds nothing new. The
    // generation is read between them so the later rebuild can be seen as exactly one more.
    EXPECT_TRUE(fonts->Update());
    const uint64_t first = fonts->Generation();
    EXPECT_FALSE(fonts->Update());
    fonts->Request(130.0f);
    EXPECT_TRUE(fonts->Update());
    EXPECT_EQ(fonts->Generation(), first + 1);
    ASSERT_NE(fonts->FontFor(130.0f), nullptr);
    // The font found for 130 pixels has the size of its step, not 130 itself, so whoever draws
    // with it has to scale.
    EXPECT_FLOAT_EQ(fonts->FontFor(130.0f)->FontSize, FontSet::StepFor(130.0f));
    // A size of a step already baked costs no rebuild.
    fonts->Request(FontSet::StepFor(130.0f) - 1.0f);
    EXPECT_FALSE(fonts->Update());
}

TEST_F(UiPaint, AMissingFontFileIsOneErrorLineAndTheBuiltInFontStandsIn) {
    // A second context brings a font atlas of its own, as the fixture's FontSet already works on
    // the first one. The inner block ends the new FontSet before DestroyContext frees that atlas.
    ImGuiContext* other = ImGui::CreateContext();
    ImGui::SetCurrentContext(other);
    {
        LogCapture log;
        FontSet missing(*ImGui::GetIO().Fonts, "/nonexistent/UiFont.ttf");
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("/nonexistent/UiFont.ttf"), std::string::npos);
        EXPECT_FALSE(missing.HasFontFile());
        missing.Request(64.0f);
        EXPECT_TRUE(missing.Update());
        EXPECT_NE(missing.FontFor(64.0f), nullptr);
        // Still one line after a request and a bake: the missing file is reported when the set is
        // made, not again for each size.
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    ImGui::DestroyContext(other);
    // Destroying the current context leaves ImGui with none, so the fixture's own is made current
    // again.
    ImGui::SetCurrentContext(context);
}

}  // namespace
}  // namespace engine
