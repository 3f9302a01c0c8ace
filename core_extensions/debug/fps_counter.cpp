#include "core_extensions/debug/fps_counter.h"

#include "core_extensions/debug/number_text.h"
#include "engine/core/time.h"

namespace CoreExtensions {

FPSCounter::FPSCounter() {
    RegisterOperation("UpdateLevelText",
                      [this](const std::string& levelName) { UpdateLevelText(levelName); });
}

void FPSCounter::OnFrame() {
    deltaTime += (engine::Time::UnscaledDeltaTime() - deltaTime) * kSmoothing;
    UpdateVisuals();
}

void FPSCounter::UpdateVisuals() {
    // Only frames of no length at all have been seen: there is no rate to show yet.
    if (!(deltaTime > 0.0f))
        return;
    const float fps = 1.0f / deltaTime;
    engine::Text* text = fpsText.Get();
    if (text == nullptr)
        return;
    text->color = fps < 25.0f ? RedColor : fps < 35.0f ? OrangeColor : GreenColor;
    // Built in kept room and copied into the label's: a counter shown every frame allocates nothing. A
    // steady frame time settles the average, and the same numbers are not formatted again.
    if (deltaTime != shownDeltaTime) {
        shownDeltaTime = deltaTime;
        line.assign("MS: ");
        line += FixedText(static_cast<double>(deltaTime) * 1000.0, 1);
        line += "\nFPS:  ";
        line += FixedText(static_cast<double>(fps), 0);
    }
    if (text->text != line)
        text->text = line;
}

void FPSCounter::UpdateLevelText(const std::string& levelName) {
    if (engine::Text* text = levelNameText.Get())
        text->text = levelName;
}

}  // namespace CoreExtensions
