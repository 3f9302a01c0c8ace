#pragma once
// The jointed figure a racer is drawn as and its controller poses: hips, torso, head, two arms, two legs.
//
//   root
//   └─ Hips             at hip height; the figure's feet stand on the root's origin
//      ├─ Torso         └─ Head, ArmL, ArmR (shoulders)
//      ├─ LegL, LegR    hanging from the hip joints
//
// Limbs hang along -y from their joint: pitch (x) swings them forward (negative) or back (positive); roll
// (z) lifts an arm sideways (positive for ArmR, negative for ArmL). Yaw (y) of Head and Torso turns the gaze.

#include <string_view>
#include <vector>

#include "engine/animation/figure_builder.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class RacerFigure {
public:
    static constexpr std::string_view kHips = "Hips";
    static constexpr std::string_view kTorso = "Torso";
    static constexpr std::string_view kHead = "Head";
    static constexpr std::string_view kArmL = "ArmL";
    static constexpr std::string_view kArmR = "ArmR";
    static constexpr std::string_view kLegL = "LegL";
    static constexpr std::string_view kLegR = "LegR";

    // About 1.8 m tall; parents before children.
    static const std::vector<engine::FigureBone>& Bones();
    // Adds the bones `root` lacks and rebinds its Animator; returns the hips.
    static engine::Transform& Build(engine::GameObject& root);
};

}  // namespace game
