#pragma once
// Eases a panel in each time it is shown: it grows from a smaller scale to its own along an easing curve
// and its pictures and labels fade up from clear, so an end screen arrives instead of popping up in one
// frame. Put it on the panel's root object.

#include "core_extensions/easing/easing.h"
#include "engine/core/component.h"
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace engine {
class Graphic;
}

namespace game {

class PanelPopIn : public engine::Component {
    ENGINE_COMPONENT("PanelPopIn")
public:
    // Scale the panel starts from, times its own (1 is no growth).
    float startScale = 0.6f;
    // Length of the entrance (s, game time).
    float duration = 0.3f;
    // Curve of the growth; the fade is linear over the first half.
    CoreExtensions::Easing::EaseType ease = CoreExtensions::Easing::EaseType::BackEaseOut;

    void Reflect(engine::FieldVisitor& visitor) override;
    void OnActivated() override;
    void OnDeactivated() override;

    // How far in the entrance is, 0 (just shown) to 1 (settled).
    float Progress() const { return progress; }

private:
    void Apply(float linearProgress);

    struct Faded {
        engine::Handle<engine::Graphic> graphic;
        float alpha = 1.0f;  // the alpha it has when settled
    };
    // The panel's pictures and labels with their settled alphas, gathered when first shown.
    std::vector<Faded> faded;
    bool hasGathered = false;
    float progress = 1.0f;
    engine::Tween entrance;
};

}  // namespace game
