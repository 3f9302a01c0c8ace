/*
 * Records the files that were read, each with its kind and a hash of its bytes; without a current
 * runtime that has a FilesRead system, nothing is noted.
 */
#include "engine/core/files_read.h"

#include <algorithm>

#include "engine/core/fnv_hash.h"
#include "engine/core/runtime.h"

namespace engine {

void FilesRead::Note(const std::filesystem::path& file, FileKind kind, std::string_view bytes) {
    std::filesystem::path normal = file.lexically_normal();
    // Paths are compared after normalizing, so "a/./b" equals "a/b". The first read stays: a later
    // one changes neither kind nor hash.
    const bool isKnown =
        std::any_of(files.begin(), files.end(), [&](const FileRead& read) { return read.file == normal; });
    if (!isKnown)
        files.push_back({std::move(normal), kind, Fnv1a64(bytes)});
}

namespace detail {

void NoteFileRead(const std::filesystem::path& file, FileKind kind, std::string_view bytes) {
    const RuntimeContext* context = CurrentContext();
    if (context == nullptr || context->runtime == nullptr)
        return;
    if (FilesRead* record = context->runtime->GetSystem<FilesRead>())
        record->Note(file, kind, bytes);
}

}  // namespace detail
}  // namespace engine
