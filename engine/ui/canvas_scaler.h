#pragma once
// Decides how many screen pixels one canvas unit takes: a constant factor, or the screen measured against
// a reference resolution, matching its width, its height or a logarithmic blend of the two.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {

class CanvasScaler final : public Component {
    ENGINE_COMPONENT("CanvasScaler")
public:
    enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // Pixels per canvas unit with ConstantPixelSize.
    float scaleFactor = 1.0f;
    // The screen the layout was designed for (pixels).
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 follows the width, 1 the height, in between a blend in log space (clamped to 0..1).
    float matchWidthOrHeight = 0.0f;

    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("uiScaleMode", uiScaleMode);
        visitor.Field("scaleFactor", scaleFactor);
        visitor.Field("referenceResolution", referenceResolution);
        visitor.Field("screenMatchMode", screenMatchMode);
        visitor.Field("matchWidthOrHeight", matchWidthOrHeight);
    }

    // Pixels per canvas unit on a screen of `screenSize` pixels. A screen or reference with a side of zero
    // or less, or a non-positive constant factor, gives 1, so a minimised window never divides by zero.
    float ScaleFactorFor(glm::vec2 screenSize) const;
};

}  // namespace engine
