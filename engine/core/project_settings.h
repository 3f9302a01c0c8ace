#pragma once
// The project's 32 named layers and its tags, kept in one file beside the scene (assets/project.json):
//   { "layers": ["Default", "TransparentFX", ...], "tags": ["Untagged", "Player", ...] }

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ProjectSettings {
public:
    static constexpr int32_t kLayerCount = 32;

    // Starts with layer 0 "Default" and the tag "Untagged" only.
    ProjectSettings();
    // Reads the file and takes its layers and tags when all of it is good. False after one error line
    // naming the file and the problem when it is missing, no regular file, too large or bad; the settings
    // held before stay as they were.
    bool Load(const std::filesystem::path& file);
    // The same, except that no file at all is no failure: the defaults stay, and true comes back. A
    // runtime starts with this on <assets>/project.json.
    bool LoadIfPresent(const std::filesystem::path& file);
    // Whether the latest Load or LoadIfPresent refused its file. The game must not start on a broken
    // project file: its layers and tags decide what collides with what.
    bool HasLoadFailed() const { return hasLoadFailed; }
    // Whether the game may start: the layers and tags were loaded from a file. False when the latest
    // load failed (its line is written) or when there was no file, which gets its one error line naming
    // `file` here: LoadIfPresent takes a missing file as the defaults, which only tests may run on.
    bool IsReadyForGame(const std::filesystem::path& file) const;

    // -1 when no layer has that name.
    int32_t LayerFromName(std::string_view name) const;
    const std::string& LayerName(int32_t layer) const;
    void SetLayerName(int32_t layer, std::string name);
    // Bit mask of the named layers; unknown names add nothing (and log an error line).
    uint32_t MaskFromNames(const std::vector<std::string>& names) const;

    bool HasTag(std::string_view tag) const;
    void AddTag(std::string tag);
    const std::vector<std::string>& Tags() const { return tags; }

private:
    std::array<std::string, kLayerCount> layers;
    std::vector<std::string> tags;
    bool hasLoadFailed = false;
    bool hasFile = false;
};

}  // namespace engine
