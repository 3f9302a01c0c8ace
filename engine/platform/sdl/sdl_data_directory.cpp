/*
 * Picks the data folder of a windowed run: an explicit choice goes to the shared resolver,
 * otherwise SDL's preference folder is used, with the resolver as fallback.
 */
#include "engine/platform/sdl/sdl_data_directory.h"

#include <cstdlib>

#include <SDL.h>

#include "engine/core/data_directory.h"

namespace engine {

std::filesystem::path ResolveWindowedDataDirectory(
    const std::optional<std::filesystem::path>& commandLineFlag) {
    const char* variable = std::getenv("STONESPRINT_DATA_DIR");
    // An empty flag or variable counts as not given.
    const bool isOverridden =
        (commandLineFlag && !commandLineFlag->empty()) || (variable != nullptr && *variable != '\0');
    if (isOverridden)
        return DataDirectory::Resolve(commandLineFlag);
    char* preferences = SDL_GetPrefPath("", "stonesprint");
    if (preferences == nullptr)
        return DataDirectory::Resolve(commandLineFlag);
    // Copied before SDL's string is freed.
    std::filesystem::path folder(preferences);
    SDL_free(preferences);
    return folder;
}

}  // namespace engine
