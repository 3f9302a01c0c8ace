#include "app/race_recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

#include "app/level_version.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/ui/ui_event_system.h"

namespace app {
namespace {

ReplayEventKind KindOf(engine::PointerAction action) {
    switch (action) {
        case engine::PointerAction::Down:
            return ReplayEventKind::Down;
        case engine::PointerAction::Move:
            return ReplayEventKind::Move;
        case engine::PointerAction::Up:
            return ReplayEventKind::Up;
    }
    return ReplayEventKind::Move;
}

// The file's bytes on the disk before it is given its name; a rename alone may reach the disk first.
bool Sync(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool isSynced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return isSynced;
}

}  // namespace

std::optional<ReplayHeader> RecordingHeader(const HeadlessRun& run, int32_t level, bool isWindowed,
                                            std::string player, std::string& problem) {
    const std::filesystem::path scene =
        run.scene.lexically_normal().lexically_relative(run.assetsDirectory.lexically_normal());
    if (scene.empty() || scene.string().find("..") != std::string::npos) {
        problem = "the scene " + run.scene.string() +
                  " is not inside the assets folder, so no replay could find it";
        return std::nullopt;
    }
    ReplayHeader header;
    header.isWindowed = isWindowed;
    header.seed = run.seed;
    header.level = level;
    header.races = isWindowed ? 0 : run.races;
    header.player = std::move(player);
    header.reactionSeconds = run.reactionSeconds;
    header.raceTimeLimit = run.raceTimeLimit;
    header.scene = scene.generic_string();
    auto files = LevelFileVersions(run.assetsDirectory, header.scene, problem);
    if (!files)
        return std::nullopt;
    header.files = std::move(*files);
    return header;
}

std::filesystem::path RaceRecording::PartialPath(const std::filesystem::path& file) {
    std::filesystem::path partial = file;
    partial += ".partial";
    return partial;
}

std::unique_ptr<RaceRecording> RaceRecording::Start(const std::filesystem::path& file,
                                                    const ReplayHeader& header, engine::Runtime& runtime,
                                                    std::string& problem) {
    engine::UiEventSystem* ui = runtime.GetSystem<engine::UiEventSystem>();
    if (ui == nullptr) {
        problem = "the game has no input to record";
        return nullptr;
    }
    std::unique_ptr<RaceRecording> recording(new RaceRecording(file, runtime, *ui));
    recording->stream.open(recording->partial, std::ios::binary | std::ios::trunc);
    recording->stream << HeaderLine(header);
    if (!recording->stream.flush()) {
        problem = "cannot write " + recording->partial.string();
        recording->stream.close();
        std::error_code ignored;
        std::filesystem::remove(recording->partial, ignored);
        return nullptr;
    }
    RaceRecording* self = recording.get();
    ui->Input().SetFrameInputHook(
        [self](std::vector<engine::PointerInput>& queued) { self->OnFrameInput(queued); });
    return recording;
}

RaceRecording::RaceRecording(const std::filesystem::path& file, engine::Runtime& runtime,
                             engine::UiEventSystem& ui)
    : file(file), partial(PartialPath(file)), runtime(runtime), ui(ui) {}

RaceRecording::~RaceRecording() {
    ui.Input().SetFrameInputHook(nullptr);
}

void RaceRecording::NoteKey(std::string name, bool isDown) {
    ReplayEvent event;
    event.kind = ReplayEventKind::Key;
    event.key = std::move(name);
    event.isDown = isDown;
    pendingKeys.push_back(std::move(event));
}

void RaceRecording::OnFrameInput(const std::vector<engine::PointerInput>& queued) {
    if (isFinished)
        return;
    const engine::detail::Clock& clock = runtime.GameClock();
    // The frame's own count: a replay runs its frames from 1 in a fresh game, as this run did.
    const int64_t frame = clock.frameCount;
    frames = frame;
    stream << FrameLine(frame, engine::Time::ToSeconds(clock.unscaledDeltaTicks));
    const glm::ivec2 size(ui.ScreenSize());
    if (size != screenSize) {
        ReplayEvent screen;
        screen.kind = ReplayEventKind::Screen;
        screen.screenSize = size;
        stream << EventLine(frame, screen);
        screenSize = size;
    }
    for (const ReplayEvent& key : pendingKeys)
        stream << EventLine(frame, key);
    pendingKeys.clear();
    for (const engine::PointerInput& input : queued) {
        ReplayEvent event;
        event.kind = KindOf(input.action);
        event.pointerId = input.pointerId;
        event.position = input.position;
        stream << EventLine(frame, event);
    }
    // A run that dies keeps its frames up to here in the partial file.
    stream.flush();
}

bool RaceRecording::Finish(std::string& problem) {
    if (isFinished)
        return true;
    isFinished = true;
    ui.Input().SetFrameInputHook(nullptr);
    stream << EndLine(frames);
    stream.close();
    std::error_code error;
    if (!stream || !Sync(partial)) {
        problem = "cannot write " + partial.string();
        std::filesystem::remove(partial, error);
        return false;
    }
    std::filesystem::rename(partial, file, error);
    if (error) {
        problem = "cannot rename " + partial.string() + " to " + file.string() + ": " + error.message();
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

}  // namespace app
