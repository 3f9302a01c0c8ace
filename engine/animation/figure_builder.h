#pragma once
// A jointed figure from a list of bones: each bone is a child transform of its parent bone (or of the
// figure's root), placed at its joint, with the box it is drawn as. The game describes its figures (the
// racers', the watcher's) as bone lists; controllers pose the bones by name.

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
    // Adds the bones `root` lacks (a bone is looked up by name under its parent), with joint positions
    // times `scale`, and rebinds an Animator on `root`. Bones are listed parents before children; a bone
    // whose parent is not listed before it is left out with one error line. Returns the first bone, or
    // the root's transform for an empty list.
    static Transform& Build(GameObject& root, const std::vector<FigureBone>& bones, float scale = 1.0f);
};

}  // namespace engine
