#pragma once
// Helpers over any indexable list (std::vector, std::array, std::deque, std::span, ...). An absent list is
// a null pointer, so "absent" and "empty" stay two different things. Draws use the one global generator.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/random.h"

namespace CoreExtensions {

template <class List>
concept IndexableList = requires(List& ts, std::size_t i) {
    { ts.size() } -> std::convertible_to<std::size_t>;
    ts[i];
};

template <class List>
using ListElement = std::remove_cvref_t<decltype(std::declval<List&>()[std::size_t{0}])>;

namespace detail {
// Text forms for ToString: texts as they are, numbers in their shortest exact form, flags as true/false.
void AppendText(std::string& text, std::string_view value);
void AppendText(std::string& text, char value);
void AppendText(std::string& text, bool value);
void AppendText(std::string& text, long long value);
void AppendText(std::string& text, unsigned long long value);
void AppendText(std::string& text, double value);
void AppendText(std::string& text, float value);

template <class Value>
void AppendAny(std::string& text, const Value& value) {
    if constexpr (std::is_convertible_v<const Value&, std::string_view>) {
        AppendText(text, std::string_view(value));
    } else if constexpr (std::is_same_v<Value, char> || std::is_same_v<Value, bool> ||
                         std::is_same_v<Value, float> || std::is_same_v<Value, double>) {
        AppendText(text, value);
    } else if constexpr (std::is_enum_v<Value>) {
        AppendAny(text, static_cast<std::underlying_type_t<Value>>(value));
    } else if constexpr (std::is_integral_v<Value> && std::is_signed_v<Value>) {
        AppendText(text, static_cast<long long>(value));
    } else if constexpr (std::is_integral_v<Value>) {
        AppendText(text, static_cast<unsigned long long>(value));
    } else if constexpr (std::is_floating_point_v<Value>) {
        AppendText(text, static_cast<double>(value));
    } else {
        static_assert(std::is_convertible_v<const Value&, std::string_view>,
                      "ToString: the predicate must give a text, a number, a flag or an enumeration");
    }
}
}  // namespace detail

class ListExtensions {
public:
    // Reorders the list in place; every order is equally likely. One integer draw per position from the
    // first to the next-to-last; lists of fewer than two elements draw nothing.
    template <IndexableList List>
    static void Shuffle(List& ts) {
        const auto count = static_cast<int32_t>(ts.size());
        for (int32_t i = 0; i < count - 1; ++i) {
            const int32_t j = engine::Random::Range(i, count);
            using std::swap;
            swap(ts[static_cast<std::size_t>(i)], ts[static_cast<std::size_t>(j)]);
        }
    }

    // One element at a uniformly drawn index, or the element type's default (0, empty text, null handle)
    // for an absent or empty list, without drawing.
    template <IndexableList List>
    static ListElement<List> GetRandom(const List* ts) {
        if (IsNullOrEmpty(ts))
            return ListElement<List>{};
        const int32_t index = engine::Random::Range(0, static_cast<int32_t>(ts->size()));
        return (*ts)[static_cast<std::size_t>(index)];
    }
    template <IndexableList List>
    static ListElement<List> GetRandom(const List& ts) {
        return GetRandom(&ts);
    }

    template <IndexableList List>
    static bool IsNullOrEmpty(const List* ts) {
        return ts == nullptr || ts->size() == 0;
    }
    template <IndexableList List>
    static bool IsNullOrEmpty(const List& ts) {
        return ts.size() == 0;
    }

    // The text of `predicate` applied to each element, in order, joined without separator. An empty list
    // gives no text at all (nullopt), which is not the same as a list whose texts are all empty ("").
    template <IndexableList List, class Predicate>
    requires std::invocable < Predicate&, const ListElement<List>
    & > static std::optional<std::string> ToString(const List& ts, Predicate predicate) {
        std::optional<std::string> text;
        for (std::size_t i = 0; i < ts.size(); ++i) {
            if (!text)
                text.emplace();
            const auto& value = predicate(ts[i]);
            detail::AppendAny(*text, value);
        }
        return text;
    }
};

}  // namespace CoreExtensions
