#pragma once
// The watcher's figure: the racers' jointed figure at twice their size, so it towers over the track.

#include "engine/animation/figure_builder.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class WatcherFigure {
public:
    static constexpr float kScale = 2.0f;

    // Adds the bones `root` lacks and rebinds its Animator; returns the hips.
    static engine::Transform& Build(engine::GameObject& root);
};

}  // namespace game
