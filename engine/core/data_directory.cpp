/*
 * Picks the folder for persistent data, remembers the choice for the whole process and can test
 * that the folder takes files. Resolve only computes a path, Set and Get share the one stored
 * value behind Current, and EnsureWritable works on the path it is given without storing it.
 */
#include "engine/core/data_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <cstdlib>

namespace engine {
namespace {

std::optional<std::filesystem::path> NonEmptyEnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace

// A directory from the flag or from STONESPRINT_DATA_DIR is used exactly as given, while the
// shared locations get a subfolder. With XDG_DATA_HOME=data and HOME=/home/u, the relative first
// value is passed over and the result is /home/u/.local/share/stonesprint.
std::filesystem::path DataDirectory::Resolve(const std::optional<std::filesystem::path>& commandLineFlag) {
    if (commandLineFlag && !commandLineFlag->empty())
        return *commandLineFlag;
    if (auto explicitDirectory = NonEmptyEnvironmentVariable("STONESPRINT_DATA_DIR"))
        return *explicitDirectory;
    if (auto xdgDataHome = NonEmptyEnvironmentVariable("XDG_DATA_HOME");
        xdgDataHome && xdgDataHome->is_absolute()) {
        return *xdgDataHome / "stonesprint";
    }
    if (auto home = NonEmptyEnvironmentVariable("HOME"))
        return *home / ".local" / "share" / "stonesprint";
    return std::filesystem::path(".") / "stonesprint-data";
}

void DataDirectory::Set(std::filesystem::path directory) {
    Current() = std::move(directory);
}

const std::filesystem::path& DataDirectory::Get() {
    std::optional<std::filesystem::path>& current = Current();
    // The resolved path is kept, so later changes to the environment have no effect; a later Set
    // still replaces it.
    if (!current)
        current = Resolve(std::nullopt);
    return *current;
}

std::optional<std::filesystem::path>& DataDirectory::Current() {
    static std::optional<std::filesystem::path> current;
    return current;
}

bool DataDirectory::EnsureWritable(const std::filesystem::path& directory, std::string& problem) {
    std::error_code error;
    const auto status = std::filesystem::status(directory, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
        problem = directory.string() + " is not a folder";
        return false;
    }
    std::filesystem::create_directories(directory, error);
    // The error code is tested, not the return value, because create_directories also returns
    // false when the folder already exists.
    if (error) {
        problem = directory.string() + " cannot be created (" + error.message() + ")";
        return false;
    }
    const std::filesystem::path probe = directory / ".stonesprint-write-check";
    // O_CREAT with O_TRUNC also accepts a probe file left by an earlier run, where O_EXCL would
    // fail on it.
    const int descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        problem = directory.string() + " cannot be written (" + std::generic_category().message(errno) + ")";
        return false;
    }
    ::close(descriptor);
    std::filesystem::remove(probe, error);
    return true;
}

}  // namespace engine
