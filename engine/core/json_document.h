#pragma once
// The one entry for parsing JSON text in the engine. nlohmann throws more than parse_error: a number no
// double holds ("1e400") raises out_of_range, which a `catch (parse_error&)` lets through to abort the game.
// Here every refusal becomes one line, and nesting is bounded so that nothing walking the tree later (the
// scene loader, cloning, dump) can run out of stack.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Far deeper than any settings, material or controller file needs. Scene files, whose object hierarchy
// may be thousands of levels deep, pass their own limit (kMaxSceneJsonDepth in scene_file.h).
constexpr size_t kMaxJsonDepth = 256;

// The parsed document; nullopt with one line in `error` (when given), worded by DescribeMalformedJson:
// "malformed JSON at byte 9: syntax error while parsing object - unexpected end of input; expected string
// literal", "... number overflow parsing '1e400'", "... nested deeper than 256 levels". Parsing itself
// does not recurse, whatever the depth; the limit protects what walks the document afterwards.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error = nullptr,
                                        size_t maxDepth = kMaxJsonDepth);

}  // namespace engine
