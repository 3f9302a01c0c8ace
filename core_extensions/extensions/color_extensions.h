#pragma once
// A colour from HTML text ("#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" or a colour name such as "red").

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace CoreExtensions {

class ColorExtensions {
public:
    // `cp` is not used. True and the colour when `hex` parses; false and (0, 0, 0, 0) otherwise.
    static bool TryGetColor(const engine::Component* cp, std::string_view hex, glm::vec4& color);
};

}  // namespace CoreExtensions
