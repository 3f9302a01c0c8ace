#pragma once
// One short wording for JSON parse failures, so every bad-file line reads the same way.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// "malformed JSON at byte 14: <what>": the wording of every loader's error line for a file that is not
// JSON. `byte` counts from 1, as nlohmann reports it.
std::string DescribeMalformedJson(size_t byte, std::string_view what);

// nlohmann's own explanation without its "[json.exception.parse_error.101] parse error at line 1,
// column 9: " or "[json.exception.out_of_range.406] " prefix.
std::string_view JsonExceptionDetail(const nlohmann::json::exception& failure);

}  // namespace engine
