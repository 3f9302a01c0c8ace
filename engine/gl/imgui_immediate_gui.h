#pragma once
// The windowed game's immediate-mode GUI: what components draw in their OnGuiPass goes onto Dear ImGui's
// foreground draw list of the GL renderer, so it lies over the scene, the game's UI and ImGui's windows.
// Labels are DejaVu Sans Bold from the renderer's font set on a dark translucent backing, so they read
// on the sky and on the track alike. Presses are the primary pointer's presses of the frame (mouse,
// touch, or a scripted tap), as the game's UI sees them.

#include "engine/ui/immediate_gui.h"

namespace engine {

class GlRenderer;
class Runtime;

class ImGuiImmediateGui final : public ImmediateGui {
public:
    ImGuiImmediateGui(Runtime& runtime, GlRenderer& renderer) : runtime(runtime), renderer(renderer) {}

    void OnHostBegin() override;

protected:
    glm::vec2 MeasureText(std::string_view text, float fontSize) const override;
    void PaintTexture(const GuiRect& rect, GuiTexture texture) override;
    void PaintLabel(const GuiRect& rect, std::string_view text, const GuiStyle& style) override;

private:
    Runtime& runtime;
    GlRenderer& renderer;
};

}  // namespace engine
