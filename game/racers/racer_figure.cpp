/*
 * Keeps the bone table of the jointed figure and passes it to the engine's figure builder, which
 * applies it to a racer's object.
 */
#include "game/racers/racer_figure.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

// The table is built on the first call and shared by later ones. Leg joints sit at 0.95 - 0.05 =
// 0.90 and legs are 0.90 long, so soles meet height 0; change these together.
const std::vector<engine::FigureBone>& RacerFigure::Bones() {
    // About 1.8 m tall: legs 0.9, hips to shoulders 0.6, head 0.3.
    static const std::vector<engine::FigureBone> bones = {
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

engine::Transform& RacerFigure::Build(engine::GameObject& root) {
    return engine::FigureBuilder::Build(root, Bones());
}

}  // namespace game
