/*
 * Writes the values of the vector rows as labelled components. The GetValue overrides replace the
 * generic text, so vectors keep "." in every culture, and a row without a provider gives an empty
 * string.
 */
#include "core_extensions/debug/gui_rows.h"

#include "core_extensions/debug/number_text.h"

namespace CoreExtensions {

std::string Vector2Text(const glm::vec2& value) {
    return "X:" + InvariantGeneralText(value.x) + " Y:" + InvariantGeneralText(value.y);
}

std::string Vector3Text(const glm::vec3& value) {
    return "X:" + InvariantGeneralText(value.x) + " Y:" + InvariantGeneralText(value.y) +
           " Z:" + InvariantGeneralText(value.z);
}

std::string Vector2GUI::GetValue() {
    return HasProvider() ? Vector2Text(Value()) : std::string();
}

std::string Vector3GUI::GetValue() {
    return HasProvider() ? Vector3Text(Value()) : std::string();
}

}  // namespace CoreExtensions
