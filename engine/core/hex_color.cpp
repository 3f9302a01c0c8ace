/*
 * Converts hex text to a colour, two digits per channel, and rejects the whole text if one
 * character is not a hex digit.
 */
#include "engine/core/hex_color.h"

namespace engine {

int HexDigitValue(char digit) {
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

std::optional<glm::vec4> ParseHexColor(std::string_view digits) {
    if (digits.size() != 6 && digits.size() != 8)
        return std::nullopt;
    // Alpha starts at 1 and keeps that value when only six digits are given.
    glm::vec4 color{1.0f};
    for (size_t i = 0; i < digits.size(); i += 2) {
        const int high = HexDigitValue(digits[i]);
        const int low = HexDigitValue(digits[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "80" gives 8 * 16 + 0 = 128, which becomes about 0.502.
        color[static_cast<glm::length_t>(i / 2)] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return color;
}

}  // namespace engine
