#include "engine/core/detail/scene_json.h"

#include "engine/core/bounded_file.h"
#include "engine/core/json_document.h"
#include "engine/core/math.h"

namespace engine::detail {

void FailLoad(std::string problem) {
    throw SceneLoadError{std::move(problem)};
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& problem) {
    // The shared reader and parser: only regular files up to the scene size limit, and every JSON
    // refusal (numbers like 1e400 and runaway nesting included) as one line.
    std::optional<std::string> text = ReadRegularFile(file, FileKind::Scene, &problem);
    return text ? ParseJson(*text, &problem) : std::nullopt;
}

std::string JsonKindName(const nlohmann::json& value) {
    if (value.is_null())
        return "null";
    if (value.is_boolean())
        return "a flag";
    if (value.is_number_integer() || value.is_number_unsigned())
        return "an integer";
    if (value.is_number())
        return "a number";
    if (value.is_string())
        return "a text";
    if (value.is_array())
        return "a list";
    return "an object";
}

namespace {

bool IsNumbers(const nlohmann::json& value, size_t count) {
    if (!value.is_array() || value.size() != count)
        return false;
    for (const nlohmann::json& part : value) {
        if (!part.is_number())
            return false;
    }
    return true;
}

}  // namespace

std::optional<glm::vec3> ReadVec3(const nlohmann::json& value) {
    if (!IsNumbers(value, 3))
        return std::nullopt;
    return glm::vec3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
}

std::optional<glm::quat> ReadRotation(const nlohmann::json& value) {
    if (IsNumbers(value, 3))
        return QuaternionFromEuler({value[0].get<float>(), value[1].get<float>(), value[2].get<float>()});
    if (IsNumbers(value, 4)) {
        return glm::normalize(glm::quat(value[3].get<float>(), value[0].get<float>(), value[1].get<float>(),
                                        value[2].get<float>()));
    }
    return std::nullopt;
}

}  // namespace engine::detail
