/*
 * Draws the title and the lines as one bordered panel across the screen on each GUI pass. It takes
 * no input, so taps go through to the game below.
 */
#include "app/reload_notice.h"

#include <imgui.h>

#include "engine/gl/font_set.h"

namespace app {

void ReloadNotice::OnGuiPass() {
    ImFont* font = nullptr;
    // Without a font set, or a font from it, the panel keeps ImGui's current font.
    if (fonts != nullptr) {
        fonts->Request(kTextPixels);
        font = fonts->FontFor(kTextPixels);
    }
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    const float margin = 12.0f;
    ImGui::SetNextWindowPos(ImVec2(margin, screen.y * 0.12f));
    // A height of 0 lets the panel grow with its wrapped lines.
    ImGui::SetNextWindowSize(ImVec2(screen.x - margin * 2.0f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.88f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.12f, 0.02f, 0.03f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(1.0f, 0.09f, 0.27f, 1.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 12.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 2.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(14.0f, 12.0f));
    if (font != nullptr)
        ImGui::PushFont(font);
    constexpr ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
        ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
    if (ImGui::Begin("Level check", nullptr, flags)) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.55f, 0.4f, 1.0f));
        // Passed through "%s" so that a percent sign in the text is not read as a format.
        ImGui::TextWrapped("%s", title.c_str());
        ImGui::PopStyleColor();
        ImGui::Separator();
        for (const std::string& line : lines)
            ImGui::TextWrapped("%s", line.c_str());
    }
    // ImGui wants End even when Begin returned false.
    ImGui::End();
    if (font != nullptr)
        ImGui::PopFont();
    // The counts must match the three style variables and two colours pushed above.
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);
}

}  // namespace app
