#pragma once
// Small pieces shared by the scene file reader and loader: reading a file as JSON, the load error that
// becomes the one error line, and readers of the JSON shapes both of them accept.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

// [x, y, z] of numbers. Nullopt with `problem` empty when the shape is wrong (the caller words that), or
// with `problem` set when a number is no float ("<what>[0] is 1e+39, outside the range of a float").
std::optional<glm::vec3> ReadVec3(const nlohmann::json& value, std::string_view what, std::string& problem);
// Euler degrees [x, y, z] or a quaternion [x, y, z, w], the same way; a quaternion of length 0 is no
// rotation and is refused too.
std::optional<glm::quat> ReadRotation(const nlohmann::json& value, std::string_view what,
                                      std::string& problem);

// What the writer puts in a file for a float: JSON has no NaN or infinity (nlohmann writes null, which no
// loader takes back), so those become the nearest finite float, NaN 0. `didChange` is set then.
double FiniteNumber(float value, bool& didChange);
// A rotation as [x, y, z, w]; one that is not finite or has length 0 becomes the identity (`didChange`).
nlohmann::json FiniteQuaternion(const glm::quat& rotation, bool& didChange);

}  // namespace engine::detail
