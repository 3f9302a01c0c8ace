/*
 * Walks the bone list once, reusing or creating a transform for each bone, and keeps the ones met
 * so far by name so that later bones can find their parent. The Animator on the root is rebound
 * last, when the whole hierarchy stands.
 */
#include "engine/animation/figure_builder.h"

#include <map>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

Transform& FigureBuilder::Build(GameObject& root, const std::vector<FigureBone>& bones, float scale) {
    std::map<std::string_view, Transform*> built;
    Transform* first = nullptr;
    for (const FigureBone& layout : bones) {
        Transform* parent = &root.GetTransform();
        if (!layout.parent.empty()) {
            const auto found = built.find(layout.parent);
            if (found == built.end()) {
                Log::Error("Figure '" + root.Path() + "': bone '" + std::string(layout.name) +
                           "' hangs from '" + std::string(layout.parent) +
                           "', which is not listed before it");
                continue;
            }
            parent = found->second;
        }
        // A bone that already exists keeps its local position; only a newly created one is placed
        // at its scaled joint.
        Transform* bone = parent->Find(layout.name);
        if (bone == nullptr) {
            bone = &root.GetScene().CreateObject(std::string(layout.name), parent).GetTransform();
            bone->SetLocalPosition(layout.position * scale);
        }
        // A repeated name replaces the earlier entry, so bones listed afterwards hang from the
        // later one.
        built[layout.name] = bone;
        if (first == nullptr)
            first = bone;
    }
    if (Animator* animator = root.GetComponent<Animator>())
        animator->Rebind();
    return first != nullptr ? *first : root.GetTransform();
}

}  // namespace engine
