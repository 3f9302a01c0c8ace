/*
 * Drives a panel's scale and the alpha of its graphics from a single progress value that a tween
 * carries from 0 to 1. Activation restarts that tween from the clear, small state. Deactivation
 * stops it and applies the settled state.
 */
#include "game/presentation/panel_pop_in.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/graphic.h"

namespace game {

void PanelPopIn::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("startScale", startScale);
    visitor.Field("duration", duration);
    visitor.Field("ease", ease);
}

void PanelPopIn::OnActivated() {
    // The alphas must be read before the first Apply overwrites them. Graphics added to the panel
    // after this are not faded.
    if (!hasGathered) {
        for (engine::Graphic* graphic : GetGameObject().GetComponentsInChildren<engine::Graphic>(true))
            faded.push_back({graphic, graphic->color.w});
        hasGathered = true;
    }
    entrance.Kill();
    Apply(0.0f);
    // Written as a negation so that a NaN duration also settles at once.
    if (!(duration > 0.0f)) {
        Apply(1.0f);
        return;
    }
    // The tween stays linear because Apply does the easing; a curve here would bend the growth
    // twice.
    entrance = engine::TweenFloat(GetGameObject(), 0.0f, 1.0f, duration, [this](float value) { Apply(value); })
                   .SetEase(engine::TweenEase::Linear);
}

void PanelPopIn::OnDeactivated() {
    // Hidden mid-entrance, the panel is left settled, the way the scene authored it.
    entrance.Kill();
    Apply(1.0f);
}

void PanelPopIn::Apply(float linearProgress) {
    progress = std::clamp(linearProgress, 0.0f, 1.0f);
    const float grown = CoreExtensions::Easing::Interpolate(progress, ease);
    const float scale = startScale + (1.0f - startScale) * grown;
    GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
    const float opacity = std::min(1.0f, progress * 2.0f);
    for (const Faded& entry : faded) {
        if (entry.graphic)
            entry.graphic->color.w = entry.alpha * opacity;
    }
}

}  // namespace game
