/*
 * Builds the watcher from the racers' own bone table, so changing RacerFigure::Bones() reshapes
 * the watcher too.
 */
#include "game/watcher/watcher_figure.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/racers/racer_figure.h"

namespace game {

engine::Transform& WatcherFigure::Build(engine::GameObject& root) {
    return engine::FigureBuilder::Build(root, RacerFigure::Bones(), kScale);
}

}  // namespace game
