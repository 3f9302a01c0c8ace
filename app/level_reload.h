#pragma once
// Live reload for a level designer in the window: F5, and with --watch any change of a level file on disk
// (its modification time or size, polled: simple and the same everywhere), checks every level as
// --validate-levels does and, when they are sound, reloads them from disk and restarts the race on the
// same level. A broken edit changes nothing in play: its problems go to the log and onto the screen.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace app {

class ReloadNotice;
class WindowedGame;

class LevelReload {
public:
    // Frames between two looks at the level files' stamps.
    static constexpr int64_t kPollFrames = 20;

    LevelReload(WindowedGame& game, std::filesystem::path assetsDirectory, std::filesystem::path scene,
                bool watchesFiles);
    ~LevelReload();
    LevelReload(const LevelReload&) = delete;
    LevelReload& operator=(const LevelReload&) = delete;

    // Between frames: reloads when F5 was pressed or a watched file changed; reports a reloaded level once
    // it is placed.
    void AfterFrame(int64_t frame);
    // F5 went down in the window (from the window's event watch).
    void Ask() { isAsked = true; }

private:
    struct Stamp {
        std::filesystem::path file;
        std::filesystem::file_time_type time{};
        uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::vector<Stamp> Stamps() const;
    void Reload(const std::string& why);
    void ReportPlacedLevel();

    WindowedGame& game;
    std::filesystem::path assetsDirectory;
    std::filesystem::path scene;
    bool watchesFiles = false;
    bool isAsked = false;
    bool isReportDue = false;
    std::vector<Stamp> stamps;
    engine::Handle<ReloadNotice> notice;
};

}  // namespace app
