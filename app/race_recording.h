#pragma once
// Records a run for --record: the header, then every frame's delta time and the input events the game
// receives at the start of that frame, taken from the UI's input queue (where a window's pointer and a
// bot's taps both enter), as the lines of replay_file.h.
//
// The lines go to "<file>.partial" beside the file as the run goes, and only Finish() renames it to the
// file's name, so a run that dies leaves the partial file for a bug report and never a torn file under
// the name of a finished recording.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/replay_file.h"
#include "engine/ui/input_state.h"

namespace engine {
class Runtime;
class UiEventSystem;
}  // namespace engine

namespace app {

// What shapes `run`'s races, for a recording's header: `level` is the saved level count it starts from,
// `player` the bot's name or kWindowPlayer. Nullopt with `problem` when the scene is not inside the assets
// folder or a level file cannot be read.
std::optional<ReplayHeader> RecordingHeader(const HeadlessRun& run, int32_t level, bool isWindowed,
                                            std::string player, std::string& problem);

class RaceRecording {
public:
    // Starts recording `runtime`'s input to `file`; null with `problem` when the file cannot be created
    // or the runtime has no UI event system.
    static std::unique_ptr<RaceRecording> Start(const std::filesystem::path& file, const ReplayHeader& header,
                                                engine::Runtime& runtime, std::string& problem);
    ~RaceRecording();
    RaceRecording(const RaceRecording&) = delete;
    RaceRecording& operator=(const RaceRecording&) = delete;

    // A key the window reported; written with the frame whose input it joins.
    void NoteKey(std::string name, bool isDown);
    // Ends the file with its end line, makes it durable and gives it its name. False with `problem`; the
    // partial file is then removed.
    bool Finish(std::string& problem);

    static std::filesystem::path PartialPath(const std::filesystem::path& file);

private:
    RaceRecording(const std::filesystem::path& file, engine::Runtime& runtime, engine::UiEventSystem& ui);
    void OnFrameInput(const std::vector<engine::PointerInput>& queued);

    std::filesystem::path file;
    std::filesystem::path partial;
    std::ofstream stream;
    engine::Runtime& runtime;
    engine::UiEventSystem& ui;
    std::vector<ReplayEvent> pendingKeys;
    glm::ivec2 screenSize{0};
    int64_t frames = 0;
    bool isFinished = false;
};

}  // namespace app
