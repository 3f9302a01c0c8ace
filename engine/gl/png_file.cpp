/*
 * Checks a picture's byte count against its size, makes the parent directories and has
 * stb_image_write write the file.
 */
#include "engine/gl/png_file.h"

#include <string>
#include <system_error>

#include <stb_image_write.h>

#include "engine/core/log.h"

namespace engine {

bool WritePng(const std::filesystem::path& file, glm::ivec2 size, const std::vector<uint8_t>& rgba) {
    // Four bytes per pixel, so 2 x 3 needs 24.
    if (size.x <= 0 || size.y <= 0 || rgba.size() != static_cast<size_t>(size.x) * size.y * 4) {
        Log::Error("Cannot write " + file.string() + ": the picture is " + std::to_string(size.x) + " x " +
                   std::to_string(size.y) + " but holds " + std::to_string(rgba.size()) + " bytes");
        return false;
    }
    // Passing an error code keeps create_directories from throwing; if the directory is still
    // absent, the write below fails and reports it.
    std::error_code error;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), error);
    if (stbi_write_png(file.string().c_str(), size.x, size.y, 4, rgba.data(), size.x * 4) == 0) {
        Log::Error("Cannot write " + file.string() + ": the file cannot be created or filled");
        return false;
    }
    return true;
}

}  // namespace engine
