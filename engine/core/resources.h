#pragma once
// Loads data files (tuning tables, texts) by name from the game's resources folder, and keeps every name
// inside that folder, whatever the name or a symlink in it says.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/bounded_file.h"

namespace engine {

class AssetPathCache;

class Resources {
public:
    // The game passes <assets>/resources. The folder need not exist yet; names are resolved on each call.
    // `kind` sets the size limit of the files (see MaxFileBytes): the material library reads its folder
    // as materials.
    // With `paths` given (the runtime's), a name that resolved once is not resolved on the disk again.
    explicit Resources(std::filesystem::path root, FileKind kind = FileKind::Resource,
                       AssetPathCache* paths = nullptr);

    // The resource's file, canonical. A name without an extension also tries name + ".json". A name that
    // would lead outside the folder is refused, and a folder is no resource; every failure logs one error
    // line and gives nullopt. Loading refuses what is not a regular file (a FIFO, a device).
    // With `problem` given, the line that would be logged goes there instead: for a caller whose own
    // error line names the file that asked for the resource.
    std::optional<std::filesystem::path> Resolve(std::string_view name, std::string* problem = nullptr) const;
    // Only regular files, up to the size limit of the folder's kind.
    std::optional<std::string> LoadText(std::string_view name, std::string* problem = nullptr) const;
    std::optional<nlohmann::json> LoadJson(std::string_view name, std::string* problem = nullptr) const;

    const std::filesystem::path& Root() const { return root; }

private:
    // The resource's text, with the file it came from in `file`.
    std::optional<std::string> Read(std::string_view name, std::filesystem::path* file,
                                    std::string* problem) const;

    std::filesystem::path root;
    FileKind kind;
    AssetPathCache* paths;
};

}  // namespace engine
