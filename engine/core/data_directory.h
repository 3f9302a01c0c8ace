#pragma once
// Where the game keeps what must outlive the process (settings, saves): chosen once at start-up from the
// command line or the environment, then asked for by everything that writes persistent data.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DataDirectory {
public:
    // First match wins: the command-line flag; $STONESPRINT_DATA_DIR; $XDG_DATA_HOME/stonesprint;
    // $HOME/.local/share/stonesprint; ./stonesprint-data. Empty values count as unset, and a relative
    // $XDG_DATA_HOME is ignored, as the XDG base directory rules ask. Nothing is created here.
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& commandLineFlag);

    // Creates the folder if needed and proves it takes a file (written and removed again). False with a
    // one-line reason in `problem` when it is a file, cannot be made or cannot be written: the game says so
    // at start instead of losing the first save.
    static bool EnsureWritable(const std::filesystem::path& directory, std::string& problem);

    static void Set(std::filesystem::path directory);
    // The directory given to Set, or Resolve(nullopt) as of the first call when Set never ran.
    static const std::filesystem::path& Get();

private:
    static std::optional<std::filesystem::path>& Current();
};

}  // namespace engine
