/*
 * Remembers the level count found in the settings at construction and, while switched on, writes
 * it back after a frame that left another value there.
 */
#include "app/level_stay.h"

#include "engine/core/runtime.h"
#include "engine/core/settings_store.h"
#include "game/flow/level_manager.h"

namespace app {

LevelStay::LevelStay(engine::Runtime& runtime, bool isOn) : runtime(&runtime), isOn(isOn) {
    count = runtime.Settings().GetInt(game::LevelManager::PrefsLevelKey, 0);
}

void LevelStay::AfterFrame() {
    if (isOn && runtime->Settings().GetInt(game::LevelManager::PrefsLevelKey, 0) != count)
        runtime->Settings().SetInt(game::LevelManager::PrefsLevelKey, count);
}

}  // namespace app
