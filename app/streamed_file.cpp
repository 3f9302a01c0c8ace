/*
 * Renames the partial file only after its stream has closed without error, and reports either
 * failure through `problem`.
 */
#include "app/streamed_file.h"

#include <system_error>

namespace app {

bool FinishStreamedFile(std::ofstream& out, const std::filesystem::path& partial,
                        const std::filesystem::path& file, std::string& problem) {
    out.close();
    // Stream errors stick, so this check also catches a write that failed earlier.
    if (!out) {
        problem = "cannot write " + partial.string();
        return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    if (error) {
        problem = "cannot rename " + partial.string() + " to " + file.string() + ": " + error.message();
        return false;
    }
    return true;
}

}  // namespace app
