/*
 * Forwards HTML colour text to the engine's parser and passes its result and colour through
 * unchanged.
 */
#include "core_extensions/extensions/color_extensions.h"

#include "engine/render/color_utility.h"

namespace CoreExtensions {

bool ColorExtensions::TryGetColor(const engine::Component* /*cp*/, std::string_view hex, glm::vec4& color) {
    return engine::ColorUtility::TryParseHtmlString(hex, color);
}

}  // namespace CoreExtensions
