#pragma once
// Writes a picture as a PNG file: screenshots for tests and for the README.

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// `rgba` holds size.x * size.y pixels, top row first. False after one error line naming the file.
bool WritePng(const std::filesystem::path& file, glm::ivec2 size, const std::vector<uint8_t>& rgba);

}  // namespace engine
