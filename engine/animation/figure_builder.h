#pragma once
// The jointed figure that racers and the watcher are drawn as: a rig of child transforms (hips, torso,
// head, two arms, two legs) that the shipped controllers pose, with the box each bone is drawn as.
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

#include <glm/glm.hpp>

namespace engine {

class GameObject;
class Transform;

struct FigureBone {
    std::string_view name;
    // Empty: the figure's root object.
    std::string_view parent;
    // Joint position in the parent's space at scale 1 (m).
    glm::vec3 position{0.0f};
    // The drawn box, in the bone's own space at scale 1 (m).
    glm::vec3 boxCenter{0.0f};
    glm::vec3 boxSize{0.0f};
};

class FigureBuilder {
public:
    static constexpr std::string_view kHips = "Hips";
    static constexpr std::string_view kTorso = "Torso";
    static constexpr std::string_view kHead = "Head";
    static constexpr std::string_view kArmL = "ArmL";
    static constexpr std::string_view kArmR = "ArmR";
    static constexpr std::string_view kLegL = "LegL";
    static constexpr std::string_view kLegR = "LegR";
    // The watcher towers over the racers.
    static constexpr float kWatcherScale = 2.0f;

    // Parents before children.
    static const std::vector<FigureBone>& Bones();

    // Adds the bones `root` lacks (a bone is looked up by name under its parent), with positions times
    // `scale`, and rebinds an Animator on `root`. Returns the hips.
    static Transform& Build(GameObject& root, float scale = 1.0f);
    static Transform& BuildRacer(GameObject& root) { return Build(root, 1.0f); }
    static Transform& BuildWatcher(GameObject& root) { return Build(root, kWatcherScale); }
};

}  // namespace engine
