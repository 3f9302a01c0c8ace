/*
 * Lays out a jointed figure from a fixed bone table and creates whatever part of it a root object
 * lacks. The table is walked once from top to bottom, and each bone that is found or created is
 * remembered by name so that later rows can hang from it. An Animator on the root is rebound last,
 * once the whole rig exists.
 */
#include "engine/animation/figure_builder.h"

#include <map>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

const std::vector<FigureBone>& FigureBuilder::Bones() {
    // About 1.8 m tall at scale 1: legs 0.9, hips to shoulders 0.6, head 0.3.
    static const std::vector<FigureBone> bones = {
        {kHips, {}, {0.0f, 0.95f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.36f, 0.18f, 0.22f}},
        {kTorso, kHips, {0.0f, 0.08f, 0.0f}, {0.0f, 0.25f, 0.0f}, {0.40f, 0.50f, 0.24f}},
        {kHead, kTorso, {0.0f, 0.55f, 0.0f}, {0.0f, 0.15f, 0.0f}, {0.26f, 0.30f, 0.26f}},
        {kArmL, kTorso, {-0.26f, 0.46f, 0.0f}, {0.0f, -0.27f, 0.0f}, {0.11f, 0.56f, 0.11f}},
        {kArmR, kTorso, {0.26f, 0.46f, 0.0f}, {0.0f, -0.27f, 0.0f}, {0.11f, 0.56f, 0.11f}},
        {kLegL, kHips, {-0.11f, -0.05f, 0.0f}, {0.0f, -0.45f, 0.0f}, {0.14f, 0.90f, 0.14f}},
        {kLegR, kHips, {0.11f, -0.05f, 0.0f}, {0.0f, -0.45f, 0.0f}, {0.14f, 0.90f, 0.14f}},
    };
    return bones;
}

Transform& FigureBuilder::Build(GameObject& root, float scale) {
    std::map<std::string_view, Transform*> built;
    for (const FigureBone& layout : Bones()) {
        // The lookup throws if a row comes before its parent's row, so the table order matters.
        Transform* parent = layout.parent.empty() ? &root.GetTransform() : built.at(layout.parent);
        Transform* bone = parent->Find(layout.name);
        if (bone == nullptr) {
            bone = &root.GetScene().CreateObject(std::string(layout.name), parent).GetTransform();
            // Only new bones are placed; at scale 2 the hips go to 0.95 * 2 = 1.9. A bone that
            // already existed keeps its position.
            bone->SetLocalPosition(layout.position * scale);
        }
        built[layout.name] = bone;
    }
    if (Animator* animator = root.GetComponent<Animator>())
        animator->Rebind();
    return *built.at(kHips);
}

}  // namespace engine
