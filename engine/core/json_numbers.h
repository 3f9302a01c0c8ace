#pragma once
// Numbers from JSON documents as the floats the engine keeps. A JSON number is a double, and a double such
// as 1e39 holds fine but turns into infinity as a float (and converting it is undefined behaviour); such a
// value is refused with the field's path instead.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// The number as a float, rounded to the nearest one; nullopt for anything else: no number, NaN or an
// infinity (possible in documents built in code), or a magnitude that would round past the largest float.
std::optional<float> JsonToFloat(const nlohmann::json& value);

// The same, with the reason in `error` naming the field by `path` (as the caller's error line shows it,
// e.g. "clip 0 (\"Run\"): \"length\""): "<path> must be a number" or "<path> is 1e+39, outside the range
// of a float".
std::optional<float> ReadJsonFloat(const nlohmann::json& value, std::string_view path, std::string* error);

}  // namespace engine
