#pragma once
// Records a run for --record: the header, then every frame's delta time and the input events the game
// receives at the start of that frame, taken from the UI's input queue (where a window's pointer and a
// bot's taps both enter), as the lines of replay_file.h.
//
// The lines go to "<file>.partial" beside the file as the run goes, and only Finish() renames it to the
// file's name, so a run that dies leaves the partial file for a bug report and never a torn file under
// the name of a finished recording. The run holds a lock on its partial file until then: a second run
// recording to the same file is refused at its start instead of writing into the first one's lines. A
// write that fails (a full disk) is kept as the recording's failure at once, so the run can stop there.

#include <cstdint>
#include <filesystem>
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
    // Starts recording `runtime`'s input to `file`; null with `problem` when the file cannot be created,
    // another run is recording to it, or the runtime has no UI event system.
    static std::unique_ptr<RaceRecording> Start(const std::filesystem::path& file, const ReplayHeader& header,
                                                engine::Runtime& runtime, std::string& problem);
    ~RaceRecording();
    RaceRecording(const RaceRecording&) = delete;
    RaceRecording& operator=(const RaceRecording&) = delete;

    // A key the window reported; written with the frame whose input it joins.
    void NoteKey(std::string name, bool isDown);
    // A write has failed: the run should stop, and Finish() reports why.
    bool HasFailed() const { return !failure.empty(); }
    // Ends the file with its end line, makes it durable and gives it its name. False with `problem` (the
    // first failed write, with the system's reason); the partial file is then kept with what it holds.
    bool Finish(std::string& problem);

    static std::filesystem::path PartialPath(const std::filesystem::path& file);

private:
    RaceRecording(const std::filesystem::path& file, engine::Runtime& runtime, engine::UiEventSystem& ui);
    // Opens, locks and empties the partial file; false with `problem`.
    bool OpenPartial(std::string& problem);
    // Writes `lines` out and empties it; false (and `failure` set) when the system refused a byte.
    bool WriteLines();
    void OnFrameInput(const std::vector<engine::PointerInput>& queued);

    std::filesystem::path file;
    std::filesystem::path partial;
    int descriptor = -1;
    // The lines of the frame being written; its room is kept from frame to frame.
    std::string lines;
    std::string failure;
    engine::Runtime& runtime;
    engine::UiEventSystem& ui;
    std::vector<ReplayEvent> pendingKeys;
    glm::ivec2 screenSize{0};
    int64_t frames = 0;
    bool isFinished = false;
};

}  // namespace app
