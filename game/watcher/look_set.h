#pragma once
// One pose of the watcher's look-around, as a level designer tunes it: where the gaze goes, how wide the
// drawn cone is when it gets there, and how the move from the previous pose is timed and eased.

#include "core_extensions/easing/easing.h"
#include "engine/core/reflect.h"

namespace game {

struct LookSet {
    // Target of the look-around blend parameter; the eyes' yaw follows it at 90 degrees per unit.
    float blendValue = 0.0f;
    // Half-angle of the vision cone at the end of this pose (degrees).
    float rayAngle = 30.0f;
    // Time taken to move from the previous pose to this one (s).
    float blendDuration = 0.2f;
    CoreExtensions::Easing::EaseType blendEase = CoreExtensions::Easing::EaseType::Linear;

    void Reflect(engine::FieldVisitor& visitor) {
        visitor.Field("blendValue", blendValue);
        visitor.Field("rayAngle", rayAngle);
        visitor.Field("blendDuration", blendDuration);
        visitor.Field("blendEase", blendEase);
    }
};

}  // namespace game
