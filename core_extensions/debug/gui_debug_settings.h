#pragma once
// Layout and style of the debug overlay, the settings asset "GUIDebugSettings" in the game's resources
// (assets/resources/GUIDebugSettings.json):
//   {"guiItemHeight": 72, "guiItemWidth": 144,
//    "guiStyle": {"fontSize": 24, "padding": {"left": 8, "right": 8, "top": 4, "bottom": 4}, ...}}
// A field left out keeps its default. An asset that is missing, is not JSON or holds a value that does not
// fit gives one error line naming it, and the overlay goes on with every default: rows still read.

#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core_extensions/debug/gui_style_settings.h"

namespace engine {
class Resources;
}

namespace CoreExtensions {

struct GUIDebugSettings {
    static constexpr std::string_view kAssetName = "GUIDebugSettings";

    // Height and width of every label (pixels).
    float guiItemHeight = 72.0f;
    float guiItemWidth = 144.0f;
    GUIStyleSettings guiStyle;

    // The asset from the resources, or the defaults after one error line.
    static GUIDebugSettings Load(const engine::Resources& resources);
    // The settings a parsed asset holds; false with the reason in `problem` (the defaults stay untouched).
    static bool FromJson(const nlohmann::json& document, GUIDebugSettings& settings, std::string* problem);
};

}  // namespace CoreExtensions
