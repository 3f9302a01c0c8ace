/*
 * Paints the immediate-mode GUI's rectangles and labels as commands on ImGui's foreground draw
 * list and measures text with the renderer's fonts. OnHostBegin starts a pass with the drawable
 * size and the frame's press. Measuring and painting both request a font size before looking it
 * up, and both carry on without a font. The painting methods first make the renderer's ImGui
 * context current, because ImGui keeps that choice in global state.
 */
#include "engine/gl/imgui_immediate_gui.h"

#include <cfloat>
#include <cmath>

#include <imgui.h>

#include "engine/core/runtime.h"
#include "engine/gl/font_set.h"
#include "engine/gl/gl_renderer.h"
#include "engine/ui/ui_event_system.h"

namespace engine {
namespace {

// Backing of labels: dark, translucent, corners rounded by this share of the line height.
constexpr ImU32 kBacking = IM_COL32(20, 24, 32, 170);
constexpr float kBackingCornerShare = 0.2f;
// Text shadow offset as a share of the font size: 30 gives 1.8 pixels, while sizes below about 17
// are held at PaintLabel's minimum of 1.
constexpr float kShadowShare = 0.06f;

ImVec2 TopLeft(const GuiRect& rect) {
    return {rect.x, rect.y};
}
ImVec2 BottomRight(const GuiRect& rect) {
    return {rect.x + rect.width, rect.y + rect.height};
}

}  // namespace

void ImGuiImmediateGui::OnHostBegin() {
    std::vector<glm::vec2> presses;
    glm::vec2 screen = glm::vec2(renderer.DrawableSize());
    if (const UiEventSystem* ui = runtime.GetSystem<UiEventSystem>()) {
        const InputState& input = ui->Input();
        // The input state counts from the bottom-left corner; the GUI from the top-left.
        if (input.PointerWentDown()) {
            const glm::vec2 at = input.PointerPosition();
            // With a screen 720 high, a press 700 above the bottom becomes 20 below the top.
            presses.push_back({at.x, input.ScreenSize().y - at.y});
        }
    }
    BeginPass(screen, std::move(presses));
}

glm::vec2 ImGuiImmediateGui::MeasureText(std::string_view text, float fontSize) const {
    renderer.Fonts().Request(fontSize);
    const ImFont* font = renderer.Fonts().FontFor(fontSize);
    if (font == nullptr)
        return {0.0f, fontSize};
    // No width limit and no wrapping. The end pointer is passed because a string_view need not end
    // in a null character.
    const ImVec2 size = font->CalcTextSizeA(fontSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    return {size.x, std::max(size.y, fontSize)};
}

void ImGuiImmediateGui::PaintTexture(const GuiRect& rect, GuiTexture texture) {
    ImGui::SetCurrentContext(renderer.GuiContext());
    const ImU32 color = texture == GuiTexture::Black ? IM_COL32(0, 0, 0, 255) : IM_COL32(255, 255, 255, 255);
    ImGui::GetForegroundDrawList()->AddRectFilled(TopLeft(rect), BottomRight(rect), color);
}

void ImGuiImmediateGui::PaintLabel(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
    ImGui::SetCurrentContext(renderer.GuiContext());
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const float size = static_cast<float>(style.fontSize > 0 ? style.fontSize : kDefaultFontSize);
    renderer.Fonts().Request(size);
    ImFont* font = renderer.Fonts().FontFor(size);
    const ImVec2 backMin(rect.x - static_cast<float>(style.overflow.left),
                         rect.y - static_cast<float>(style.overflow.top));
    const ImVec2 backMax(rect.x + rect.width + static_cast<float>(style.overflow.right),
                         rect.y + rect.height + static_cast<float>(style.overflow.bottom));
    list.AddRectFilled(backMin, backMax, kBacking, size * kBackingCornerShare);
    // The backing is already drawn, so an empty label still shows it. Leaving before PushClipRect
    // keeps pushes and pops paired.
    if (font == nullptr || text.empty())
        return;
    // Text is clipped to the label, as a fixed-size label cuts what does not fit.
    list.PushClipRect(TopLeft(rect), BottomRight(rect), true);
    const ImVec2 at(std::round(rect.x + static_cast<float>(style.padding.left)),
                    std::round(rect.y + static_cast<float>(style.padding.top)));
    const float shadow = std::max(1.0f, size * kShadowShare);
    const char* begin = text.data();
    const char* end = begin + text.size();
    // The shadow goes in first, as later commands cover earlier ones.
    list.AddText(font, size, ImVec2(at.x + shadow, at.y + shadow), IM_COL32(0, 0, 0, 160), begin, end);
    const glm::vec4 ink = style.textColor;
    list.AddText(font, size, at, ImGui::ColorConvertFloat4ToU32(ImVec4(ink.x, ink.y, ink.z, ink.w)), begin,
                 end);
    list.PopClipRect();
}

}  // namespace engine
