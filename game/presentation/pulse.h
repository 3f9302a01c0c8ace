#pragma once
// Breathes its object's scale between 1 and a peak and back, on a sine, for as long as it is shown: the
// start screen's call to tap and its hand. Each showing starts the breath from its own scale.

#include "engine/core/component.h"

namespace game {

class Pulse : public engine::Component {
    ENGINE_COMPONENT("Pulse")
public:
    // Scale at the top of a breath, times the object's own (1.1 grows it by a tenth).
    float peakScale = 1.1f;
    // One breath, out and back (s, unscaled time, so a paused or slowed game still invites a tap).
    float period = 1.0f;

    void Reflect(engine::FieldVisitor& visitor) override;
    void OnActivated() override;
    void OnFrame() override;

    // The scale for `seconds` into the breathing: 1 at 0, the peak half a period in, 1 again at a period.
    float ScaleAt(double seconds) const;

private:
    double shownSince = 0.0;
};

}  // namespace game
