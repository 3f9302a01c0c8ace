#include "app/race_recording.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

std::string Reason(int code) {
    return std::generic_category().message(code);
}

// A run that finishes gives its partial file another name; this path may then be another run's file.
bool IsStillNamed(int descriptor, const std::filesystem::path& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(descriptor, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// How often the partial file is opened again when the one opened was renamed by a run finishing just then.
constexpr int kOpenAttempts = 8;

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
    header.staysOnLevel = run.staysOnLevel;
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
    if (!recording->OpenPartial(problem))
        return nullptr;
    recording->lines = HeaderLine(header);
    if (!recording->WriteLines()) {
        problem = recording->failure;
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
    // Closing gives the lock up; a run that did not finish leaves its partial file as it is.
    if (descriptor >= 0)
        ::close(descriptor);
}

bool RaceRecording::OpenPartial(std::string& problem) {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        // Not emptied yet: the file may be another run's recording going on. O_NONBLOCK keeps a named
        // pipe in its place from holding the run up.
        const int opened =
            ::open(partial.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
        if (opened < 0) {
            problem = "cannot write " + partial.string() + ": " + Reason(errno);
            return false;
        }
        descriptor = opened;
        struct stat seen {};
        if (::fstat(descriptor, &seen) != 0 || !S_ISREG(seen.st_mode)) {
            problem = "cannot write " + partial.string() + ": not a regular file";
            return false;
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int code = errno;
            problem = code == EWOULDBLOCK
                          ? "another run is recording to " + file.string() + " (" + partial.string() + ")"
                          : "cannot lock " + partial.string() + ": " + Reason(code);
            return false;
        }
        if (!IsStillNamed(descriptor, partial)) {
            ::close(descriptor);
            descriptor = -1;
            continue;
        }
        // Ours now: what a run that died left here goes.
        if (::ftruncate(descriptor, 0) != 0) {
            problem = "cannot write " + partial.string() + ": " + Reason(errno);
            return false;
        }
        return true;
    }
    problem = "cannot write " + partial.string() + ": other runs keep finishing recordings under that name";
    return false;
}

bool RaceRecording::WriteLines() {
    size_t written = 0;
    while (written < lines.size() && failure.empty()) {
        const ssize_t count = ::write(descriptor, lines.data() + written, lines.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            failure = "cannot write " + partial.string() + ": " + Reason(count < 0 ? errno : ENOSPC);
        else
            written += static_cast<size_t>(count);
    }
    lines.clear();
    return failure.empty();
}

void RaceRecording::NoteKey(std::string name, bool isDown) {
    ReplayEvent event;
    event.kind = ReplayEventKind::Key;
    event.key = std::move(name);
    event.isDown = isDown;
    pendingKeys.push_back(std::move(event));
}

void RaceRecording::OnFrameInput(const std::vector<engine::PointerInput>& queued) {
    if (isFinished || HasFailed())
        return;
    const engine::detail::Clock& clock = runtime.GameClock();
    // The frame's own count: a replay runs its frames from 1 in a fresh game, as this run did.
    const int64_t frame = clock.frameCount;
    frames = frame;
    lines += FrameLine(frame, engine::Time::ToSeconds(clock.unscaledDeltaTicks));
    const glm::ivec2 size(ui.ScreenSize());
    if (size != screenSize) {
        ReplayEvent screen;
        screen.kind = ReplayEventKind::Screen;
        screen.screenSize = size;
        lines += EventLine(frame, screen);
        screenSize = size;
    }
    for (const ReplayEvent& key : pendingKeys)
        lines += EventLine(frame, key);
    pendingKeys.clear();
    for (const engine::PointerInput& input : queued) {
        ReplayEvent event;
        event.kind = KindOf(input.action);
        event.pointerId = input.pointerId;
        event.position = input.position;
        lines += EventLine(frame, event);
    }
    // A run that dies keeps its frames up to here in the partial file.
    WriteLines();
}

bool RaceRecording::Finish(std::string& problem) {
    if (isFinished)
        return true;
    isFinished = true;
    ui.Input().SetFrameInputHook(nullptr);
    if (!HasFailed()) {
        lines += EndLine(frames);
        WriteLines();
    }
    // The bytes on the disk before the file is given its name; a rename alone may reach the disk first.
    if (!HasFailed() && ::fsync(descriptor) != 0)
        failure = "cannot write " + partial.string() + ": " + Reason(errno);
    if (HasFailed()) {
        problem = failure;
        return false;
    }
    // Renamed while the lock is held, so no other run can start on this file in between.
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    if (error) {
        problem = "cannot rename " + partial.string() + " to " + file.string() + ": " + error.message();
        return false;
    }
    ::close(descriptor);
    descriptor = -1;
    return true;
}

}  // namespace app
