// The windowed immediate-mode GUI drawn by the GL renderer: buttons fill their rectangle with the plain
// texture, labels lie on their dark backing with light text, and a press of the frame reaches the button
// it falls in; on OpenGL 3.3 core and on OpenGL ES 3.0.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/gl/gl_renderer.h"
#include "engine/gl/imgui_immediate_gui.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/ui_event_system.h"
#include "tests/engine/gl/gl_test_window.h"

namespace engine {
namespace {

constexpr glm::ivec2 kSize{200, 200};

// A label at the top-left, a white square below it and a black one inside that; counts presses of the
// black one.
class Panel : public Component {
    ENGINE_COMPONENT("Panel")
public:
    int32_t blackPresses = 0;
    int32_t whitePresses = 0;

    void OnGuiPass() override {
        ImmediateGui* gui = ImmediateGui::Current();
        if (gui == nullptr)
            return;
        GuiStyle style = ImmediateGui::LabelStyle();
        style.fontSize = 24;
        style.margin = {};
        style.padding = {8, 0, 6, 0};
        const std::array<GuiLayoutOption, 2> options{GuiLayoutOption::Height(40.0f),
                                                     GuiLayoutOption::Width(190.0f)};
        gui->Label("MW", style, options);
        whitePresses += gui->Button({0.0f, 100.0f, 100.0f, 100.0f}, GuiTexture::White) ? 1 : 0;
        blackPresses += gui->Button({50.0f, 100.0f, 50.0f, 50.0f}, ImmediateGui::BlackTexture()) ? 1 : 0;
    }
};

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

class GlImmediateGui : public ::testing::TestWithParam<GlApi> {
protected:
    void SetUp() override {
        std::string problem;
        window = testing::OpenTestWindow(GetParam(), problem, kSize);
        if (!window)
            GTEST_SKIP() << "no context: " << problem;
        runtime = std::make_unique<Runtime>(RuntimeOptions{.isWindowed = true});
        ui = &runtime->AddSystem<UiEventSystem>(*runtime);
        renderer = &runtime->AddSystem<GlRenderer>(*runtime);
        ASSERT_TRUE(renderer->IsReady());
        renderer->SetDrawableSize(window->DrawableSize());
        ui->SetScreenSize(glm::vec2(window->DrawableSize()));
        GuiHost::Install(*runtime).Use<ImGuiImmediateGui>(*runtime, *renderer);
        panel = runtime->GetScene().CreateObject("Panel").AddComponent<Panel>();
    }
    void Draw(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runtime->Frame(1.0f / 60.0f);
        frame = renderer->ReadFrame();
    }
    // A pixel counted from the top-left corner.
    Rgb At(int x, int y) const {
        const size_t at = (static_cast<size_t>(y) * renderer->DrawableSize().x + x) * 4;
        return {frame[at], frame[at + 1], frame[at + 2]};
    }
    int BrightInLabel() const {
        int count = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 190; ++x)
                count += At(x, y).r > 200 && At(x, y).g > 200 ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Runtime> runtime;
    UiEventSystem* ui = nullptr;
    GlRenderer* renderer = nullptr;
    Panel* panel = nullptr;
    std::vector<uint8_t> frame;
};

TEST_P(GlImmediateGui, ButtonsAndLabelsAreDrawnOverTheFrame) {
    ASSERT_EQ(renderer->DrawableSize(), kSize);
    // Two frames: the label's size is baked into the font atlas after the first.
    Draw(2);
    const Rgb white = At(25, 125);
    EXPECT_GT(white.r + white.g + white.b, 3 * 240);
    const Rgb black = At(75, 125);
    EXPECT_LT(black.r + black.g + black.b, 3 * 10);
    // The backing: dark blue-grey over the black clear colour, not pure black.
    const Rgb backing = At(150, 30);
    EXPECT_GT(backing.b, backing.r);
    EXPECT_GT(backing.b, 10);
    EXPECT_LT(backing.b, 60);
    EXPECT_GT(BrightInLabel(), 60);
}

TEST_P(GlImmediateGui, APressOfTheFrameReachesTheButtonItFallsIn) {
    Draw();
    // The UI counts from the bottom-left corner: (75, 125) from the top is (75, 75) from the bottom.
    ui->PointerDown({75.0f, 75.0f});
    ui->PointerUp({75.0f, 75.0f});
    Draw();
    EXPECT_EQ(panel->blackPresses, 1);
    EXPECT_EQ(panel->whitePresses, 1);
    Draw();
    EXPECT_EQ(panel->blackPresses, 1);
    ui->PointerDown({25.0f, 75.0f});
    Draw();
    EXPECT_EQ(panel->blackPresses, 1);
    EXPECT_EQ(panel->whitePresses, 2);
    ui->PointerUp({25.0f, 75.0f});
    ui->PointerDown({150.0f, 150.0f});
    Draw();
    EXPECT_EQ(panel->blackPresses, 1);
    EXPECT_EQ(panel->whitePresses, 2);
}

INSTANTIATE_TEST_SUITE_P(BothApis, GlImmediateGui, ::testing::Values(GlApi::Core33, GlApi::Gles30),
                         [](const ::testing::TestParamInfo<GlApi>& info) {
                             return info.param == GlApi::Core33 ? std::string("OpenGl33Core")
                                                                : std::string("OpenGlEs30");
                         });

}  // namespace
}  // namespace engine
