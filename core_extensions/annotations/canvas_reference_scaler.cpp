#include "core_extensions/annotations/canvas_reference_scaler.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/ui/input.h"

namespace CoreExtensions {

void CanvasReferenceScaler::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("mainReferenceResolution", mainReferenceResolution);
    visitor.Field("matchWidthOrHeight", matchWidthOrHeight);
    visitor.Field("uiScaleMode", uiScaleMode);
}

const std::vector<FieldAnnotation>& CanvasReferenceScaler::FieldAnnotations() {
    static const std::vector<FieldAnnotation> annotations = {
        {"mainReferenceResolution", CustomHeaderAttribute("Canvas Reference Setup", true)},
    };
    return annotations;
}

void CanvasReferenceScaler::AdjustReferenceResolution() {
    canvasScaler.Reset(GetGameObject().GetComponent<engine::CanvasScaler>());
    if (!canvasScaler)
        return;
    canvasScaler->uiScaleMode = uiScaleMode;
    canvasScaler->matchWidthOrHeight = matchWidthOrHeight;
    const glm::vec2 screen = engine::Input::ScreenSize();
    // A screen without area (a window minimised at start) has no aspect; the reference it was made for is
    // the fair guess, and an infinite or NaN width would leave the UI broken for good.
    if (!(screen.x > 0.0f && screen.y > 0.0f)) {
        canvasScaler->referenceResolution = mainReferenceResolution;
        return;
    }
    const float aspect = screen.x / screen.y;
    canvasScaler->referenceResolution = {mainReferenceResolution.x * aspect / kDesignAspect,
                                         mainReferenceResolution.y};
}

}  // namespace CoreExtensions
