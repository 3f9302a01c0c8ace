/*
 * Exposes the level root's four references as named fields; the race reads them through
 * LevelManager's currentLevel.
 */
#include "game/flow/level_object.h"

#include "engine/core/reflect.h"
#include "game/racers/ai.h"
#include "game/watcher/looker.h"

namespace game {

void LevelObject::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("aiPlayers", aiPlayers);
    visitor.Field("playerSpawnPoint", playerSpawnPoint);
    visitor.Field("finishLine", finishLine);
    visitor.Field("looker", looker);
}

}  // namespace game
