/*
 * Turns the parsed settings asset into a GUIDebugSettings, checking each field it reads for type
 * and range. Load fetches the JSON and hands it to FromJson, which fills a local object through
 * the Read helpers and copies it out only once every field has passed. The helpers share one
 * contract: an absent field counts as success and leaves the target as it was, while a bad one
 * puts the reason in `problem` and returns false, so reading ends at the first error.
 */
#include "core_extensions/debug/gui_debug_settings.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/json_numbers.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace CoreExtensions {
namespace {

// Labels larger than any screen, fonts larger than a label would be, and offsets past that are typing
// slips, not layouts.
constexpr float kLargestItem = 16384.0f;
constexpr int32_t kLargestFont = 1000;
// Bounds both directions: an offset may run from -4096 to 4096, whereas a font size may not be
// negative.
constexpr int32_t kLargestOffset = 4096;

bool ReadSize(const nlohmann::json& document, const char* name, float& size, std::string* problem) {
    if (!document.contains(name))
        return true;
    std::optional<float> value =
        engine::ReadJsonFloat(document[name], std::string("\"") + name + "\"", problem);
    if (!value)
        return false;
    // The negated form also refuses NaN, for which both comparisons are false. Zero passes.
    if (!(*value >= 0.0f && *value <= kLargestItem)) {
        *problem = std::string("\"") + name + "\" must be from 0 to 16384 pixels";
        return false;
    }
    size = *value;
    return true;
}

// `path` serves only the message: "\"guiStyle\"." with the name fontSize reads
// "guiStyle"."fontSize".
bool ReadInteger(const nlohmann::json& object, const std::string& path, const char* name, int32_t lowest,
                 int32_t highest, int32_t& value, std::string* problem) {
    if (!object.contains(name))
        return true;
    const nlohmann::json& field = object[name];
    const std::string where = path + "\"" + name + "\"";
    // A number written with a fraction or exponent, such as 24.0, parses as a float and is refused
    // here.
    if (!field.is_number_integer()) {
        *problem = where + " must be a whole number";
        return false;
    }
    // An unsigned number past the int64_t range would turn negative in the cast:
    // 18446744073709551615 would become -1, a valid offset. Capping it at 2^62 first keeps it
    // above any int32_t `highest`, so the range check refuses it.
    const int64_t number =
        field.is_number_unsigned()
            ? static_cast<int64_t>(std::min<uint64_t>(field.get<uint64_t>(), uint64_t{1} << 62))
            : field.get<int64_t>();
    if (number < lowest || number > highest) {
        *problem = where + " must be from " + std::to_string(lowest) + " to " + std::to_string(highest);
        return false;
    }
    // The narrowing loses nothing, as both bounds are int32_t.
    value = static_cast<int32_t>(number);
    return true;
}

bool ReadOffsets(const nlohmann::json& style, const char* name, engine::GuiOffsets& offsets,
                 std::string* problem) {
    if (!style.contains(name))
        return true;
    const nlohmann::json& field = style[name];
    const std::string path = std::string("\"guiStyle\".\"") + name + "\".";
    if (!field.is_object()) {
        *problem =
            std::string("\"guiStyle\".\"") + name + "\" must be an object with left, right, top, bottom";
        return false;
    }
    // The chain stops at the first bad side, when earlier sides may already be written to
    // `offsets`. That does no harm because FromJson passes offsets of its local object.
    return ReadInteger(field, path, "left", -kLargestOffset, kLargestOffset, offsets.left, problem) &&
           ReadInteger(field, path, "right", -kLargestOffset, kLargestOffset, offsets.right, problem) &&
           ReadInteger(field, path, "top", -kLargestOffset, kLargestOffset, offsets.top, problem) &&
           ReadInteger(field, path, "bottom", -kLargestOffset, kLargestOffset, offsets.bottom, problem);
}

}  // namespace

// `problem` must point to a string, as the failing paths write through it unchecked.
bool GUIDebugSettings::FromJson(const nlohmann::json& document, GUIDebugSettings& settings,
                                std::string* problem) {
    if (!document.is_object()) {
        *problem = "must be a JSON object";
        return false;
    }
    // Starts from the defaults, so each field the document leaves out ends up with its default,
    // whatever `settings` held before.
    GUIDebugSettings read;
    if (!ReadSize(document, "guiItemHeight", read.guiItemHeight, problem) ||
        !ReadSize(document, "guiItemWidth", read.guiItemWidth, problem))
        return false;
    if (document.contains("guiStyle")) {
        const nlohmann::json& style = document["guiStyle"];
        if (!style.is_object()) {
            *problem = "\"guiStyle\" must be an object";
            return false;
        }
        if (!ReadInteger(style, "\"guiStyle\".", "fontSize", 0, kLargestFont, read.guiStyle.fontSize,
                         problem) ||
            !ReadOffsets(style, "border", read.guiStyle.border, problem) ||
            !ReadOffsets(style, "padding", read.guiStyle.padding, problem) ||
            !ReadOffsets(style, "margin", read.guiStyle.margin, problem) ||
            !ReadOffsets(style, "overflow", read.guiStyle.overflow, problem))
            return false;
    }
    settings = read;
    return true;
}

GUIDebugSettings GUIDebugSettings::Load(const engine::Resources& resources) {
    GUIDebugSettings settings;
    std::string problem;
    std::optional<nlohmann::json> document = resources.LoadJson(kAssetName, &problem);
    // A document that failed to load skips FromJson, so one error line below serves both kinds of
    // failure.
    if (document && FromJson(*document, settings, &problem))
        return settings;
    engine::Log::Error("Debug overlay settings \"" + std::string(kAssetName) + "\": " + problem +
                       "; the overlay uses its default sizes and style");
    return GUIDebugSettings{};
}

}  // namespace CoreExtensions
