#pragma once
// Small pieces shared by the scene file reader and loader: reading a file as JSON, the load error that
// becomes the one error line, and readers of the JSON shapes both of them accept.

#include <filesystem>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace engine::detail {

// A problem found while loading; the loader turns it into the one error line.
struct SceneLoadError {
    std::string problem;
};

[[noreturn]] void FailLoad(std::string problem);

// The parsed file; nullopt with `problem` ("cannot open the file", "malformed JSON at byte 14: ...").
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& problem);

// "a flag", "an integer", "a list"...: what a value is, for messages.
std::string JsonKindName(const nlohmann::json& value);

// [x, y, z] of numbers.
std::optional<glm::vec3> ReadVec3(const nlohmann::json& value);
// Euler degrees [x, y, z] or a quaternion [x, y, z, w].
std::optional<glm::quat> ReadRotation(const nlohmann::json& value);

}  // namespace engine::detail
