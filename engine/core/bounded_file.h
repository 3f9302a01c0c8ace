#pragma once
// The one way data files are read: only regular files (a FIFO, a device, a folder or a symlink loop is
// refused without blocking on it), never more bytes than the kind of file could sensibly hold, and every
// failure as one short reason instead of an exception.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class FileKind : int32_t {
    Scene = 0,                // scene and level template files
    AnimationController = 1,  // assets/animation/*.json
    Material = 2,             // assets/materials/*.json
    ProjectSettings = 3,      // assets/project.json
    Settings = 4,             // the player's settings file
    Resource = 5,             // data files under assets/resources/
    SaveData = 6,             // the save system's data files in the data directory
    NameList = 7,             // the person factory's name lists, one name per line
    Replay = 8,               // a recorded run's input, read back by --replay
    InputScript = 9,          // timed input for a windowed run, given by --script
};

// Why a read failed, for callers that treat a missing file apart from a broken one (a first load
// creates the save file that is not there yet).
enum class FileReadFailure : int32_t {
    None = 0,
    CannotOpen = 1,      // missing, no permission, a dangling link, a link loop
    NotRegularFile = 2,  // a folder, FIFO, device or socket
    TooLarge = 3,        // more than the kind's limit
    ReadError = 4,       // the file opened but reading it failed
};

// The most bytes a file of that kind may have: a replay 64 MiB (hours of frames), a save file 16 MiB, a level
// 8 MiB, a resource or controller 2 MiB, a name list, an input script or the player's settings 1 MiB, a
// material or the project settings 256 KiB. Shipped files are a small fraction of these; the limits only stop
// a wrong or hostile file from eating the phone's memory.
size_t MaxFileBytes(FileKind kind);
// "scene file", "animation controller", ... as error lines name them.
std::string_view FileKindName(FileKind kind);

// The file's bytes, read in one pass into the string that is returned; nullopt with a one-line reason in
// `error` (when given), such as "the material is a named pipe, not a regular file". The reason does not
// repeat the path: the caller's error line names the file.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, FileKind kind,
                                           std::string* error = nullptr, FileReadFailure* failure = nullptr);

}  // namespace engine
