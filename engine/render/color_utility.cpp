#include "engine/render/color_utility.h"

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

constexpr std::array<NamedColor, 23> kNamedColors = {{
    {"red", 0xFF0000},       {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x0000A0},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00},  {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},  {"silver", 0xC0C0C0},  {"grey", 0x808080},
    {"gray", 0x808080},      {"black", 0x000000},  {"orange", 0xFFA500},  {"brown", 0xA52A2A},
    {"maroon", 0x800000},    {"green", 0x008000},  {"olive", 0x808000},   {"navy", 0x000080},
    {"teal", 0x008080},      {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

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
        const int value = static_cast<int>(std::lround(std::clamp(color[i], 0.0f, 1.0f) * 255.0f));
        text.push_back(kDigits[value >> 4]);
        text.push_back(kDigits[value & 15]);
    }
    return text;
}

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view text, glm::vec4& color) {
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
    const bool isShort = count <= 4;
    const size_t components = isShort ? count : count / 2;
    glm::vec4 parsed{1.0f};
    for (size_t i = 0; i < components; ++i) {
        int value = 0;
        if (isShort) {
            const int digit = HexDigit(digits[i]);
            if (digit < 0)
                return false;
            value = digit * 17;  // "F" means "FF"
        } else {
            const int high = HexDigit(digits[i * 2]);
            const int low = HexDigit(digits[i * 2 + 1]);
            if (high < 0 || low < 0)
                return false;
            value = high * 16 + low;
        }
        parsed[static_cast<glm::length_t>(i)] = static_cast<float>(value) / 255.0f;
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
