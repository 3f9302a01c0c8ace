/*
 * Feeds the debug overlay's rows from the running scene and passes the level name on to two
 * labels. OnStart registers rows whose providers call back into this component whenever the
 * overlay asks for a value, and keeps their indices so that OnDestroyed can remove them. OnFrame
 * measures the speed that one row shows and rebuilds the level name only when its sources change.
 * The player and watcher are looked up afresh on each use, and a missing link on the way reads as
 * "none" or zero.
 */
#include "tools/developer_overlay.h"

#include "core_extensions/debug/gui_debugger.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_object.h"
#include "game/racers/player.h"
#include "game/watcher/looker.h"
#include "tools/developer_tools.h"

namespace tools {
namespace {

const game::Player* FindPlayer(const engine::Scene& scene) {
    const game::GameManager* manager = scene.FindFirst<game::GameManager>();
    return manager != nullptr ? manager->player.Get() : nullptr;
}

// The watcher belongs to the current level, so it is reached through the level manager and changes
// when the level does.
const game::Looker* FindWatcher(const engine::Scene& scene) {
    const game::LevelManager* levels = scene.FindFirst<game::LevelManager>();
    const game::LevelObject* level = levels != nullptr ? levels->currentLevel.Get() : nullptr;
    return level != nullptr ? level->looker.Get() : nullptr;
}

}  // namespace

void DeveloperOverlay::OnStart() {
    CoreExtensions::GUIDebugger* debugger = CoreExtensions::GUIDebugger::Instance();
    // A player's game shows neither the overlay's square nor its rows.
    if (!DeveloperTools::AreShown(GetRuntime())) {
        if (debugger != nullptr)
            debugger->SetEnabled(false);
        return;
    }
    // Held as a handle so that OnDestroyed can tell whether the debugger still exists. It stays
    // empty when the tools are not shown, and then there is nothing to remove.
    overlay.Reset(debugger);
    // The providers reach this component through a handle: a row outliving it shows nothing.
    const engine::Handle<DeveloperOverlay> self(this);
    // Each Add call hands the new row's index back through this variable, so it has to be stored
    // before the next call overwrites it.
    int32_t index = 0;
    debugger->AddString(
        "Level", [self] { return self ? self->LevelName() : std::string(); }, index);
    rows.push_back(index);
    debugger->AddFloat(
        "Time scale", [] { return engine::Time::TimeScale(); }, index);
    rows.push_back(index);
    debugger->AddFloat(
        "Speed", [self] { return self ? self->PlayerSpeed() : 0.0f; }, index);
    rows.push_back(index);
    debugger->AddString(
        "Player", [self] { return self ? self->PlayerState() : std::string(); }, index);
    rows.push_back(index);
    debugger->AddString(
        "Watcher", [self] { return self ? self->WatcherState() : std::string(); }, index);
    rows.push_back(index);
}

void DeveloperOverlay::OnFrame() {
    if (const game::Player* player = FindPlayer(GetScene())) {
        glm::vec3 position = player->GetTransform().Position();
        const float delta = engine::Time::DeltaTime();
        glm::vec3 moved = position - lastPlayerPosition;
        // Height is dropped so that falling or jumping does not count as speed. A move of (0.03,
        // 0.5, 0.04) in 0.01 s is 0.05 over the ground, which gives 5.
        moved.y = 0.0f;
        // Zero on the first frame, when there is no earlier position, and when the delta is zero,
        // which would otherwise divide by zero.
        playerSpeed = hasLastPlayerPosition && delta > 0.0f ? glm::length(moved) / delta : 0.0f;
        lastPlayerPosition = position;
        hasLastPlayerPosition = true;
    } else {
        playerSpeed = 0.0f;
        // Forgets the old position, so a player who appears later is not credited with the whole
        // distance from it in a single frame.
        hasLastPlayerPosition = false;
    }
    // Every frame, without making a text: the name changes only with the level count or the level.
    const game::LevelManager* levels = GetScene().FindFirst<game::LevelManager>();
    // -1 stands for a scene without a level manager. It matches the initial shownLevelCount, so
    // such a scene returns below from the first frame on.
    const int64_t count = levels != nullptr ? int64_t{game::LevelManager::SavedLevelCount()} : -1;
    // Kept as an untyped address because it is only compared: shownLevel may point to a level that
    // is already gone and must not be followed.
    const void* level = levels != nullptr ? static_cast<const void*>(levels->currentLevel.Get()) : nullptr;
    if (count == shownLevelCount && level == shownLevel)
        return;
    // Remembered before the names are compared, so a change that yields the same name is not
    // examined again on the next frame.
    shownLevelCount = count;
    shownLevel = level;
    const std::string levelName = LevelName();
    if (levelName == shownLevelName)
        return;
    shownLevelName = levelName;
    if (DebugManager* manager = debugManager.Get())
        manager->SetCurrentLevelName(levelName);
    if (CoreExtensions::FPSCounter* counter = fpsCounter.Get())
        counter->UpdateLevelText(levelName);
}

void DeveloperOverlay::OnDestroyed() {
    if (CoreExtensions::GUIDebugger* debugger = overlay.Get()) {
        for (int32_t index : rows)
            debugger->Remove(index);
    }
    rows.clear();
}

std::string DeveloperOverlay::LevelName() const {
    const game::LevelManager* levels = GetScene().FindFirst<game::LevelManager>();
    if (levels == nullptr)
        return {};
    // The level being played is one past the saved count: with 4 saved, the name starts "Level 5".
    // The count is widened to 64 bits before the addition so that a 32-bit count at its limit
    // cannot overflow.
    std::string name = "Level " + std::to_string(int64_t{game::LevelManager::SavedLevelCount()} + 1);
    if (const game::LevelObject* level = levels->currentLevel.Get())
        name += " (" + level->GetGameObject().Name() + ")";
    return name;
}

std::string DeveloperOverlay::PlayerState() const {
    const game::Player* player = FindPlayer(GetScene());
    if (player == nullptr)
        return "none";
    // The order decides when several hold: finished wins over stone, and stone wins over moving.
    if (player->didFinish)
        return "finished";
    if (player->HasTurnedToStone())
        return "stone";
    return player->IsMobile() ? "running" : "standing";
}

std::string DeveloperOverlay::WatcherState() const {
    const game::Looker* watcher = FindWatcher(GetScene());
    if (watcher == nullptr)
        return "none";
    // Tested before patrolling, so a watcher for which both hold is shown as looking.
    if (watcher->IsDetecting())
        return "looking";
    return watcher->IsPatrolling() ? "back turned" : "idle";
}

}  // namespace tools
