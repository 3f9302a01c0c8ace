/*
 * Reloads the levels of a windowed game while it runs, on F5 or, if file watching is on, when a
 * level file changes. The work is done in AfterFrame, between frames: the levels are validated
 * first, and only a clean result drops the loaded templates and requests a new scene. Otherwise
 * the running scene stays and a notice lists the problems. The report on the new level waits for a
 * later frame that finds one placed.
 */
#include "app/level_reload.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "app/reload_notice.h"
#include "app/windowed_game.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/settings_store.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_object.h"
#include "tools/level_validator.h"

namespace app {
namespace {

int NoteReloadKey(void* reload, SDL_Event* event) {
    // SDL calls an event watch while events are being gathered, so the key is only noted here and
    // AfterFrame does the reload. The repeat test makes a held key count once.
    if (event->type == SDL_KEYDOWN && event->key.repeat == 0 && event->key.keysym.scancode == SDL_SCANCODE_F5)
        static_cast<LevelReload*>(reload)->Ask();
    return 1;
}

}  // namespace

LevelReload::LevelReload(WindowedGame& game, std::filesystem::path assetsDirectory,
                         std::filesystem::path scene, bool watchesFiles)
    : game(game),
      assetsDirectory(std::move(assetsDirectory)),
      scene(std::move(scene)),
      watchesFiles(watchesFiles) {
    // SDL keeps this raw pointer, so the object must stay at its address until the destructor
    // removes the watch with the same function and pointer.
    SDL_AddEventWatch(NoteReloadKey, this);
    if (watchesFiles) {
        // The starting state to compare with; without it the first poll would take every file for
        // a change.
        stamps = Stamps();
        // The member is named through this-> because the parameter of the same name has been moved
        // from.
        engine::Log::Info("Watching " + std::to_string(stamps.size()) + " level files under " +
                          (this->assetsDirectory / "levels").string() + " (F5 reloads them too)");
    }
}

LevelReload::~LevelReload() {
    SDL_DelEventWatch(NoteReloadKey, this);
}

std::vector<LevelReload::Stamp> LevelReload::Stamps() const {
    std::vector<Stamp> found;
    std::error_code error;
    // With the error code a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(assetsDirectory / "levels", error)) {
        if (entry.path().extension() != ".json")
            continue;
        Stamp stamp{entry.path()};
        // A file that vanishes after being listed gets the library's error values for time and
        // size, so its stamp differs and counts as a change.
        stamp.time = std::filesystem::last_write_time(entry.path(), error);
        stamp.size = std::filesystem::file_size(entry.path(), error);
        found.push_back(stamp);
    }
    // Directory order is unspecified, and AfterFrame compares the lists element by element.
    std::sort(found.begin(), found.end(), [](const Stamp& a, const Stamp& b) { return a.file < b.file; });
    return found;
}

void LevelReload::AfterFrame(int64_t frame) {
    // Checked first, so a reload requested further down is reported on a later frame at the
    // earliest.
    if (isReportDue)
        ReportPlacedLevel();
    if (watchesFiles && frame % kPollFrames == 0) {
        std::vector<Stamp> now = Stamps();
        if (now != stamps) {
            // Stored before the reload is tried, so a broken file is reported once per change and
            // not again at each poll.
            stamps = std::move(now);
            Reload("a level file changed");
        }
    }
    if (isAsked) {
        isAsked = false;
        Reload("F5");
    }
}

void LevelReload::Reload(const std::string& why) {
    engine::Runtime& runtime = game.GetRuntime();
    // One problem in any level stops the reload, even if the level being played is fine.
    const std::vector<std::string> problems = tools::ValidateLevels(assetsDirectory);
    if (!problems.empty()) {
        for (const std::string& problem : problems)
            engine::Log::Error(problem);
        const std::string title = "Not reloaded (" + why + "): " + std::to_string(problems.size()) +
                                  (problems.size() == 1 ? " problem" : " problems") +
                                  "; the last good level plays on until the levels check out";
        engine::Log::Error(title);
        // A notice still on show is given the new text rather than a second one being stacked over
        // it.
        ReloadNotice* shown = notice.Get();
        if (shown == nullptr) {
            shown = runtime.GetScene().CreateObject("ReloadNotice").AddComponent<ReloadNotice>();
            shown->fonts = &game.Renderer().Fonts();
            notice = shown;
        }
        shown->title = title;
        shown->lines = problems;
        return;
    }
    engine::Log::Info("Reloading the levels from disk (" + why + ")");
    // The level files are read again, and the scene starts over on the same level: a new race.
    runtime.ForgetTemplates();
    runtime.RequestSceneReload();
    isReportDue = true;
}

void LevelReload::ReportPlacedLevel() {
    engine::Runtime& runtime = game.GetRuntime();
    const auto* manager = runtime.GetScene().FindFirst<game::LevelManager>();
    const game::LevelObject* level = manager != nullptr ? manager->currentLevel.Get() : nullptr;
    // The flag stays set, so the next frame tries again until a level is placed.
    if (level == nullptr)
        return;
    isReportDue = false;
    // The saved count starts at 0, so a count of 4 is reported as level 5.
    const int32_t count = runtime.Settings().GetInt(game::LevelManager::PrefsLevelKey, 0);
    char finish[32] = "none";
    if (const engine::Transform* line = level->finishLine.Get())
        std::snprintf(finish, sizeof finish, "z %.2f", static_cast<double>(line->Position().z));
    engine::Log::Info("Reloaded level " + std::to_string(count + 1) + " (" + level->GetGameObject().Name() +
                      "): " + std::to_string(level->aiPlayers.size()) + " computer racers, the finish at " +
                      finish);
}

}  // namespace app
