#pragma once
// Whole-file reads and crash-safe whole-file writes: a write either fully replaces the file or leaves the
// old one as it was, so a crash or a full disk never leaves a torn settings or save file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes `contents` to a fresh temporary file beside `file`, syncs it, renames it over `file` and syncs the
// folder. Missing parent folders are created. On failure the temporary file is removed, `error` (when
// given) gets a one-line reason and false comes back; the old file is untouched unless the rename already
// happened and only the final folder sync failed.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view contents,
                         std::string* error = nullptr);

// Removes the temporary files WriteFileAtomically leaves beside `file` when the process dies between
// creating one and renaming it over `file` (a kill, a power cut). Files of another process that still runs
// may be a write in progress and stay, as do this process's own while one of its threads is writing.
// Returns how many were removed; nothing is logged.
size_t RemoveStaleTemporaryFiles(const std::filesystem::path& file);

// The file's bytes as they are, or nullopt with a one-line reason in `error` (when given).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace engine
