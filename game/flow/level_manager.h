#pragma once
// Decides which level is played, places a fresh copy of its template and runs the fades around that.
// The entry point of the game: its start-up builds the play order and runs the first level change.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core_extensions/singleton/mono_singleton.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"

namespace game {

class LevelObject;

class LevelManager : public CoreExtensions::MonoSingleton<LevelManager> {
    ENGINE_COMPONENT("LevelManager")
public:
    // Settings key of the number of levels completed (absent reads as 0).
    static constexpr std::string_view PrefsLevelKey = "Level";
    static constexpr std::string_view kLevelChangeRoutine = "LevelChangeRoutine";

    // --- What a level change tells the screen (flow_links.h), in this order; listeners run inside it. ---
    // The old copy is gone (or there was none), behind the opaque fade; the new one is placed next.
    engine::Signal<LevelManager&> OnLevelClearedEvent;
    // The fade back to clear ended a frame ago: the new level shows.
    engine::Signal<LevelManager&> OnRevealedEvent;
    // A frame later: the level waits for the tap to play.
    engine::Signal<LevelManager&> OnReadyEvent;

    // The level templates in authored order; set in the scene, never changed by code.
    std::vector<engine::Handle<LevelObject>> levels;
    // The play order built at start-up; only its first element is ever played.
    std::vector<engine::Handle<LevelObject>> shuffledLevels;
    // The clone now in the scene; unset until the first level change has placed one.
    engine::Handle<LevelObject> currentLevel;

    // Registers "LevelChangeRoutine" and the scene-callable NextLevel and ReplayLevel.
    LevelManager();

    void Reflect(engine::FieldVisitor& visitor) override;
    void OnStart() override;

    // Counts the current level as completed and reloads the scene (no fade: the reload covers it).
    // Ignored while a level change runs.
    void NextLevel();
    // Fades out, destroys the current clone and places a fresh one of the same template. Ignored while a
    // level change runs.
    void ReplayLevel();

    // The saved number of completed levels of the running game.
    static int32_t SavedLevelCount();

private:
    void CreateLevelList();
    engine::Routine LevelChangeRoutine();
};

}  // namespace game
