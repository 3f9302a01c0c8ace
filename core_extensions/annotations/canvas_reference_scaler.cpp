#include "core_extensions/annotations/canvas_reference_scaler.h"

#include "core_extensions/annotations/custom_header_attribute.h"
#include "engine/core/field_hints.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/ui/input.h"

namespace CoreExtensions {

void CanvasReferenceScaler::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("mainReferenceResolution", mainReferenceResolution,
                  CustomHeaderAttribute("Canvas Reference Setup", true));
    visitor.Field("matchWidthOrHeight", matchWidthOrHeight, engine::RangeAttribute(0.0f, 1.0f));
    visitor.Field("uiScaleMode", uiScaleMode);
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
