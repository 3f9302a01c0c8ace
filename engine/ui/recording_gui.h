#pragma once
// An immediate-mode GUI without a screen, for tests and headless tools: it remembers what each pass drew
// (buttons and labels with their rectangles and styles, in drawing order) and hands out presses queued
// before the pass. A headless runtime has no GUI pass of its own, so RunPass makes one:
//
//   auto& gui = engine::GuiHost::Install(runtime).Use<engine::RecordingGui>(glm::vec2(540, 1170));
//   gui.PressAt({520, 20});   // a finger on the top-right corner in the next pass
//   gui.RunPass(runtime);     // every active component's OnGuiPass, as a drawing runtime would call it
//   gui.Labels()[0].text ...

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/immediate_gui.h"

namespace engine {

class Runtime;

struct GuiLabelRecord {
    GuiRect rect;
    std::string text;
    GuiStyle style;
};

struct GuiButtonRecord {
    GuiRect rect;
    GuiTexture texture = GuiTexture::Black;
};

class RecordingGui final : public ImmediateGui {
public:
    // Each character of a label counts as this share of its font size wide.
    static constexpr float kCharacterWidthShare = 0.6f;

    explicit RecordingGui(glm::vec2 screenPixels = {540.0f, 1170.0f}) : screenPixels(screenPixels) {}

    void SetScreenSize(glm::vec2 pixels) { screenPixels = pixels; }
    // A pointer goes down at `pixels` (from the top-left) in the next pass only.
    void PressAt(glm::vec2 pixels) { queuedPresses.push_back(pixels); }
    // One GUI pass of the runtime's scene, as a drawing runtime runs it after its UI.
    void RunPass(Runtime& runtime);

    // What the last pass drew.
    const std::vector<GuiLabelRecord>& Labels() const { return labels; }
    const std::vector<GuiButtonRecord>& Buttons() const { return buttons; }
    std::vector<std::string> LabelTexts() const;
    int64_t PassCount() const { return passCount; }

    void OnHostBegin() override;

protected:
    glm::vec2 MeasureText(std::string_view text, float fontSize) const override;
    void PaintTexture(const GuiRect& rect, GuiTexture texture) override;
    void PaintLabel(const GuiRect& rect, std::string_view text, const GuiStyle& style) override;

private:
    glm::vec2 screenPixels;
    std::vector<glm::vec2> queuedPresses;
    std::vector<GuiLabelRecord> labels;
    std::vector<GuiButtonRecord> buttons;
    int64_t passCount = 0;
};

}  // namespace engine
