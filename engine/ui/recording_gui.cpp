/*
 * Runs a GUI pass without drawing, keeping the buttons and labels it paints as records.
 * OnHostBegin drops the previous pass's records and hands over the queued presses, so results must
 * be read before the next pass begins.
 */
#include "engine/ui/recording_gui.h"

#include "engine/core/runtime.h"
#include "engine/core/runtime_scope.h"

namespace engine {

void RecordingGui::RunPass(Runtime& runtime) {
    RuntimeScope scope(runtime);
    OnHostBegin();
    runtime.GetScene().DispatchGuiPass();
    OnHostEnd();
}

std::vector<std::string> RecordingGui::LabelTexts() const {
    std::vector<std::string> texts;
    texts.reserve(labels.size());
    for (const GuiLabelRecord& label : labels)
        texts.push_back(label.text);
    return texts;
}

void RecordingGui::OnHostBegin() {
    labels.clear();
    buttons.clear();
    ++passCount;
    BeginPass(screenPixels, std::move(queuedPresses));
    // Leaves the queue empty whatever state the move left it in, so no press is delivered twice.
    queuedPresses.clear();
}

glm::vec2 RecordingGui::MeasureText(std::string_view text, float fontSize) const {
    // Five bytes at font size 20 measure 60 by 20.
    return {static_cast<float>(text.size()) * fontSize * kCharacterWidthShare, fontSize};
}

void RecordingGui::PaintTexture(const GuiRect& rect, GuiTexture texture) {
    buttons.push_back({rect, texture});
}

void RecordingGui::PaintLabel(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
    labels.push_back({rect, std::string(text), style});
}

}  // namespace engine
