#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(glm::vec2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    const float widthRatio = screenSize.x / referenceResolution.x;
    const float heightRatio = screenSize.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(widthRatio, heightRatio);
        case ScreenMatchMode::Shrink:
            return std::max(widthRatio, heightRatio);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending the ratios' logarithms keeps a half-way match fair: a screen twice as wide and half as tall
    // as the reference scales by exactly 1.
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(widthRatio);
    const float logHeight = std::log2(heightRatio);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace engine
