#pragma once
// Where a windowed game keeps its settings and saves: the command-line flag or $STONESPRINT_DATA_DIR when
// given (as headless runs do), otherwise SDL's preference folder for the game (on Linux
// ~/.local/share/stonesprint/, as headless runs use; on a phone the app's own storage).

#include <filesystem>
#include <optional>

namespace engine {

// SDL's preference folder is created when asked for; where SDL has none, the headless rules apply.
std::filesystem::path ResolveWindowedDataDirectory(
    const std::optional<std::filesystem::path>& commandLineFlag);

}  // namespace engine
