/*
 * Converts JSON values to vectors and rotations, and floats back to numbers JSON can hold.
 * ReadVec3 and ReadRotation check the shape with IsNumbers before ReadFloats converts, so a caller
 * can tell a wrong shape (empty problem) from an unusable number (problem set). FiniteNumber and
 * FiniteQuaternion work the other way and replace values that JSON cannot carry. FailLoad throws,
 * so code after a call to it does not run.
 */
#include "engine/core/detail/scene_json.h"

#include <cmath>
#include <limits>

#include "engine/core/bounded_file.h"
#include "engine/core/json_document.h"
#include "engine/core/json_numbers.h"
#include "engine/core/math.h"
#include "engine/core/scene_file.h"

namespace engine::detail {

void FailLoad(std::string problem) {
    throw SceneLoadError{std::move(problem)};
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& problem) {
    // The shared reader and parser: only regular files up to the scene size limit, and every JSON
    // refusal (numbers like 1e400 and runaway nesting included) as one line.
    std::optional<std::string> text = ReadRegularFile(file, FileKind::Scene, &problem);
    return text ? ParseJson(*text, &problem, kMaxSceneJsonDepth) : std::nullopt;
}

std::string JsonKindName(const nlohmann::json& value) {
    if (value.is_null())
        return "null";
    if (value.is_boolean())
        return "a flag";
    // Tested before is_number, which is also true for integers: 3 gives "an integer", 3.5 gives "a
    // number".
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

// The numbers of a list IsNumbers accepted, as floats; false with `problem` at the first that is none.
bool ReadFloats(const nlohmann::json& value, std::string_view what, float* out, std::string& problem) {
    for (size_t i = 0; i < value.size(); ++i) {
        const std::optional<float> number =
            ReadJsonFloat(value[i], std::string(what) + "[" + std::to_string(i) + "]", &problem);
        if (!number)
            return false;
        // `out` needs room for value.size() floats; the callers make sure of that by passing the
        // exact count to IsNumbers first.
        out[i] = *number;
    }
    return true;
}

}  // namespace

std::optional<glm::vec3> ReadVec3(const nlohmann::json& value, std::string_view what, std::string& problem) {
    // Text left from an earlier call would make a wrong shape look like a number problem.
    problem.clear();
    glm::vec3 vector;
    if (!IsNumbers(value, 3) || !ReadFloats(value, what, &vector.x, problem))
        return std::nullopt;
    return vector;
}

std::optional<glm::quat> ReadRotation(const nlohmann::json& value, std::string_view what,
                                      std::string& problem) {
    problem.clear();
    float parts[4];
    if (IsNumbers(value, 3)) {
        if (!ReadFloats(value, what, parts, problem))
            return std::nullopt;
        return QuaternionFromEuler({parts[0], parts[1], parts[2]});
    }
    if (!IsNumbers(value, 4) || !ReadFloats(value, what, parts, problem))
        return std::nullopt;
    // The file puts w last but this constructor takes it first: [0, 0, 0, 1] becomes glm::quat(1,
    // 0, 0, 0), the identity.
    const glm::quat rotation(parts[3], parts[0], parts[1], parts[2]);
    // Squares can leave the float range both ways: components of 1e30 give infinity and components
    // of 1e-30 give 0. Both cases go on to the calculation in double.
    const float floatLength = glm::length(rotation);
    if (std::isfinite(floatLength) && floatLength > 0.0f)
        return glm::normalize(rotation);
    // The length of large components overflows a float (normalising by infinity would give 0); in double
    // it does not.
    const double length = std::sqrt(double{parts[0]} * parts[0] + double{parts[1]} * parts[1] +
                                    double{parts[2]} * parts[2] + double{parts[3]} * parts[3]);
    // Only four zeros end here, as the square of even the smallest float is above 0 in double.
    if (!(length > 0.0)) {
        problem = std::string(what) + " is a quaternion of length 0, which is no rotation";
        return std::nullopt;
    }
    return glm::quat(static_cast<float>(parts[3] / length), static_cast<float>(parts[0] / length),
                     static_cast<float>(parts[1] / length), static_cast<float>(parts[2] / length));
}

double FiniteNumber(float value, bool& didChange) {
    if (std::isfinite(value))
        return value;
    // The flag is set but not cleared here, so one flag can collect the result of many calls.
    didChange = true;
    // NaN needs its own test: it fails every comparison, so the last line would turn it into the
    // lowest float.
    if (std::isnan(value))
        return 0.0;
    return value > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
}

nlohmann::json FiniteQuaternion(const glm::quat& rotation, bool& didChange) {
    const bool isFinite = std::isfinite(rotation.x) && std::isfinite(rotation.y) &&
                          std::isfinite(rotation.z) && std::isfinite(rotation.w);
    if (!isFinite || (rotation.x == 0 && rotation.y == 0 && rotation.z == 0 && rotation.w == 0)) {
        didChange = true;
        return nlohmann::json::array({0.0, 0.0, 0.0, 1.0});
    }
    return nlohmann::json::array({rotation.x, rotation.y, rotation.z, rotation.w});
}

}  // namespace engine::detail
