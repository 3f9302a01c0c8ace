/*
 * Picks the folder for persistent data and remembers it for the whole process. Resolve only
 * computes a path from the flag and the environment, while Set and Get share the one optional held
 * by Current. Set has to run before the first Get if no caller is to see the folder chosen from
 * the environment alone.
 */
#include "engine/core/data_directory.h"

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
    // References returned by Get point into this same optional, so a later Set also changes what
    // they read.
    Current() = std::move(directory);
}

const std::filesystem::path& DataDirectory::Get() {
    std::optional<std::filesystem::path>& current = Current();
    if (!current)
        current = Resolve(std::nullopt);
    return *current;
}

std::optional<std::filesystem::path>& DataDirectory::Current() {
    static std::optional<std::filesystem::path> current;
    return current;
}

}  // namespace engine
