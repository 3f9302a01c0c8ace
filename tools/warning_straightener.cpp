/*
 * Sets the rotation to identity, w first, again on each frame.
 */
#include "tools/warning_straightener.h"

#include "engine/core/transform.h"

namespace tools {

void WarningStraightener::OnFrame() {
    GetTransform().SetRotation(glm::quat{1.0f, 0.0f, 0.0f, 0.0f});
}

}  // namespace tools
