#pragma once
// The text a debug overlay row shows for its value: flags as "True" / "False", integers and floats in the
// device's culture, texts as they are, and any other type by its own stream output in the device's
// culture.

#include <concepts>
#include <cstdint>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>

#include "core_extensions/debug/number_text.h"

namespace CoreExtensions {

inline std::string ValueText(bool value) {
    return value ? "True" : "False";
}
inline std::string ValueText(int32_t value) {
    return CultureIntegerText(value);
}
inline std::string ValueText(float value) {
    return CultureGeneralText(value);
}
inline std::string ValueText(const std::string& value) {
    return value;
}

template <class T>
concept StreamableValue = requires(std::ostream& out, const T& value) {
    out << value;
};

template <class T>
requires(!std::same_as<T, bool> && !std::same_as<T, int32_t> && !std::same_as<T, float> &&
         !std::same_as<T, std::string> && StreamableValue<T>) std::string ValueText(const T& value) {
    std::ostringstream text;
    text.imbue(std::locale());
    text << value;
    return text.str();
}

}  // namespace CoreExtensions
