/*
 * Parses HTML colour text into float components and writes them back as hex digits. A leading '#'
 * decides the path: with it the rest is read as hex, without it the text is looked up as a colour
 * name. The writers omit the '#', so their output must be given one before it can be parsed again.
 */
#include "engine/render/color_utility.h"

#include "engine/core/hex_color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};

// Packed as 0xRRGGBB without alpha; the parser unpacks the bytes and sets alpha to 1. The array
// size has to grow with the list.
constexpr std::array<NamedColor, 23> kNamedColors = {{
    {"red", 0xFF0000},       {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x0000A0},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00},  {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},  {"silver", 0xC0C0C0},  {"grey", 0x808080},
    {"gray", 0x808080},      {"black", 0x000000},  {"orange", 0xFFA500},  {"brown", 0xA52A2A},
    {"maroon", 0x800000},    {"green", 0x008000},  {"olive", 0x808000},   {"navy", 0x000080},
    {"teal", 0x008080},      {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
}};

// Handles ASCII letters only, so the result does not depend on the locale.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string Hex(const glm::vec4& color, int components) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < components; ++i) {
        // Clamping first keeps the value in 0 to 255, so both digit lookups stay in range. A
        // component of 0.5 is 127.5, rounds to 128 and is written as "80".
        const int value = static_cast<int>(std::lround(std::clamp(color[i], 0.0f, 1.0f) * 255.0f));
        text.push_back(kDigits[value >> 4]);
        text.push_back(kDigits[value & 15]);
    }
    return text;
}

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view text, glm::vec4& color) {
    // Cleared first, so each failing return below leaves the zero colour.
    color = glm::vec4(0.0f);
    if (text.empty())
        return false;
    if (text[0] != '#') {
        for (const NamedColor& named : kNamedColors) {
            if (EqualsIgnoringCase(named.name, text)) {
                color = {static_cast<float>((named.rgb >> 16) & 255) / 255.0f,
                         static_cast<float>((named.rgb >> 8) & 255) / 255.0f,
                         static_cast<float>(named.rgb & 255) / 255.0f, 1.0f};
                return true;
            }
        }
        return false;
    }
    const std::string_view digits = text.substr(1);
    const size_t count = digits.size();
    if (count != 3 && count != 4 && count != 6 && count != 8)
        return false;
    if (count == 6 || count == 8) {
        const auto parsed = ParseHexColor(digits);
        if (!parsed)
            return false;
        color = *parsed;
        return true;
    }
    // Starts at 1 so that three digits leave alpha opaque. Digits go into this local, so a bad one
    // halfway leaves the output zero. "#F80" gives 255, 136 and 0 over 255, as 8 * 17 is 136.
    glm::vec4 parsed{1.0f};
    for (size_t i = 0; i < count; ++i) {
        const int digit = HexDigitValue(digits[i]);
        if (digit < 0)
            return false;
        parsed[static_cast<glm::length_t>(i)] = static_cast<float>(digit * 17) / 255.0f;  // "F" means "FF"
    }
    color = parsed;
    return true;
}

std::string ColorUtility::ToHtmlStringRGB(const glm::vec4& color) {
    return Hex(color, 3);
}
std::string ColorUtility::ToHtmlStringRGBA(const glm::vec4& color) {
    return Hex(color, 4);
}

}  // namespace engine
