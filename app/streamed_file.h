#pragma once
// The end of a file written as a stream beside its final name (a trace, a sound log): close it, and only
// a file written whole takes the final name, so a reader never meets half a file.

#include <filesystem>
#include <fstream>
#include <string>

namespace app {

// Closes `out` (open on `partial`) and renames `partial` to `file`; false with a one-line reason in
// `problem` when the writes or the rename failed.
bool FinishStreamedFile(std::ofstream& out, const std::filesystem::path& partial,
                        const std::filesystem::path& file, std::string& problem);

}  // namespace app
