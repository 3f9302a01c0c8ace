#pragma once
// The file work shared by both savers: paths, bounded reads, atomic writes, and the log-then-raise step.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/bounded_file.h"

namespace CoreExtensions::detail {

// The largest save file written or read (16 MiB): far beyond any save data, and small enough that a load
// never takes a large share of a phone's memory.
inline const uint64_t kMaxSaveFileBytes = engine::MaxFileBytes(engine::FileKind::SaveData);

// The persistent data directory of the running game (the runtime's own, else the process's).
std::filesystem::path PersistentDataDirectory();
// `fileName` inside the persistent data directory.
std::string BuildSavePathFor(std::string_view fileName);
// `editorPath` while the game runs inside the editor, `buildPath` everywhere else; asked anew on each call.
std::string PathInForce(const std::string& editorPath, const std::string& buildPath);

// False only when nothing at all is at the path. A folder, a dangling link or a path that cannot be looked
// at counts as present, so a load never writes first-run data over something it could not read.
bool IsAnythingAt(const std::string& path);
// The file's bytes. Throws SaveFileOpenError when it cannot be opened and SaveFileError when it is not a
// regular file, is over kMaxSaveFileBytes or cannot be read; the message is the reason alone.
std::string ReadSaveFile(const std::string& path);
// Replaces the file as a whole (temporary file beside it, flush, rename): a crash or a full disk leaves
// the previous file as it was. Throws SaveFileError with the reason.
void WriteSaveFile(const std::string& path, std::string_view contents);
// Removes a file or link at the path; nothing there, or a folder, is left alone. Throws SaveFileError.
void DeleteSaveFile(const std::string& path);
// Removes the temporary files (".data.json.tmp-<pid>-<n>") that a save killed before its rename left beside
// `path`, and says so in one information line; those of a process still running are a save in progress
// and stay.
void RemoveInterruptedSaves(const std::string& path);
// Throws SaveDataError when `bytes` is over kMaxSaveFileBytes: nothing is written that a load would refuse.
void CheckSaveSize(size_t bytes);

// Logs `prefix` followed by the message of the failure being handled as an error, and raises that same
// failure again. Call only inside a catch block.
[[noreturn]] void ReportAndRethrow(const std::string& prefix);

// Runs `work` on the calling (worker) thread, which has no caller to raise to: a failure ends the work,
// and one that no log line has told of yet (a missing object, an unopenable binary file) is logged as
// `operation` + " failed due to: " + its message.
void RunOnWorker(std::string_view operation, const std::function<void()>& work);

}  // namespace CoreExtensions::detail
