/*
 * Appends text forms of single values to a string that the caller keeps building, with all numeric
 * overloads sharing AppendNumber.
 */
#include "core_extensions/extensions/list_extensions.h"

#include <charconv>
#include <system_error>

namespace CoreExtensions::detail {
namespace {

// std::to_chars gives the shortest text that reads back to the same number, the same on every platform.
template <class Number>
void AppendNumber(std::string& text, Number value) {
    // Ample room: the longest shortest-form double takes 24 characters, and a 64-bit integer at
    // most 20.
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    // to_chars writes no terminator, so end marks where the text stops.
    if (error == std::errc())
        text.append(buffer, end);
}

}  // namespace

void AppendText(std::string& text, std::string_view value) {
    text.append(value);
}

void AppendText(std::string& text, char value) {
    text.push_back(value);
}

void AppendText(std::string& text, bool value) {
    text.append(value ? "true" : "false");
}

void AppendText(std::string& text, long long value) {
    AppendNumber(text, value);
}

void AppendText(std::string& text, unsigned long long value) {
    AppendNumber(text, value);
}

void AppendText(std::string& text, double value) {
    AppendNumber(text, value);
}

// Kept apart from double so that 0.1f gives 0.1 and not 0.10000000149011612.
void AppendText(std::string& text, float value) {
    AppendNumber(text, value);
}

}  // namespace CoreExtensions::detail
