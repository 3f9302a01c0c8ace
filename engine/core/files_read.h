#pragma once
// The record of every file a runtime read through the bounded reader (bounded_file.h) while it was the
// current one: the scene, the level templates and the templates inside them, animation controllers,
// materials, the player's settings... each once, in the order first read, with the FNV-1a hash of its
// bytes. Add it to a runtime (runtime.AddSystem<FilesRead>()) before loading; from then on every load
// notes what it read, so a caller can ask which files made the scene instead of walking them again.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/bounded_file.h"
#include "engine/core/system.h"

namespace engine {

struct FileRead {
    // As the reader was given it, made lexically normal.
    std::filesystem::path file;
    FileKind kind = FileKind::Scene;
    // Fnv1a64 of the bytes as first read.
    uint64_t hash = 0;
};

class FilesRead final : public System {
public:
    // A file read again (a reload) keeps its first place and its first hash.
    void Note(const std::filesystem::path& file, FileKind kind, std::string_view bytes);
    const std::vector<FileRead>& Files() const { return files; }

private:
    std::vector<FileRead> files;
};

namespace detail {
// Called by the bounded reader after every whole read: notes it in the current runtime's record, if the
// runtime has one. Outside any runtime it does nothing.
void NoteFileRead(const std::filesystem::path& file, FileKind kind, std::string_view bytes);
}  // namespace detail

}  // namespace engine
