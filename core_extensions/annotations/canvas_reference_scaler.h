#pragma once
// Adapts the canvas scaler on the same object to the screen's aspect once, when created: the reference
// width grows with the aspect so that a layout made for a tall phone keeps its proportions on wider screens.
// A later change of screen size or orientation does not adjust it again. Needs a CanvasScaler on its object
// (without one it does nothing).

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_scaler.h"

namespace CoreExtensions {

class CanvasReferenceScaler : public engine::Component {
    ENGINE_COMPONENT("CanvasReferenceScaler")
public:
    // The aspect (width / height) the main reference resolution was made for.
    static constexpr float kDesignAspect = 0.4618f;

    // The scaler adjusted; looked up on this object when the component is created.
    engine::Handle<engine::CanvasScaler> canvasScaler;
    // Reference resolution (pixels) for a screen of kDesignAspect.
    glm::vec2 mainReferenceResolution{1536.0f, 2048.0f};
    // Copied into the scaler (0 to 1).
    float matchWidthOrHeight = 0.0f;
    // Copied into the scaler.
    engine::CanvasScaler::ScaleMode uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;

    void OnCreate() override { AdjustReferenceResolution(); }
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    void AdjustReferenceResolution();
};

}  // namespace CoreExtensions
