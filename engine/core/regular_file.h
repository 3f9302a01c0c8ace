#pragma once
// Reads files whose content comes from outside the program's control (saves, name lists): only regular
// files, only up to a size, and never blocking on a FIFO or a device that happens to sit at the path.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

enum class FileReadFailure : int32_t {
    None = 0,
    CannotOpen = 1,      // missing, no permission, a dangling link
    NotRegularFile = 2,  // a folder, FIFO, device or socket
    TooLarge = 3,        // more than the caller's limit
    ReadError = 4,       // the file opened but reading it failed
};

// The file's bytes, or nullopt with a short reason in `error` (without the path: the caller's line names
// the file) and the kind of failure in `failure`. The size is checked before a byte is read, and again
// while reading in case the file grows meanwhile.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, uint64_t maxBytes,
                                           std::string* error = nullptr, FileReadFailure* failure = nullptr);

}  // namespace engine
