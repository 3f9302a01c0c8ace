#pragma once
// The JSON conversions of save data, with every number read checked against the field it goes into: a
// float field never takes a number past a float's range and an integer field never one outside its type
// (either would be undefined behaviour in the conversion). Writing converts as nlohmann does; NaN and
// infinities are refused afterwards, on the finished document (RefuseNonFiniteNumbers in save_json.h),
// because a conversion that raises inside nlohmann's constructors leaks what it had built.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "core_extensions/save/save_errors.h"

namespace CoreExtensions::detail {

// "float", "double", "int32", "uint8" ...
std::string NumberTypeName(bool isFloatingPoint, bool isSigned, size_t bytes);
// "NaN", "infinity" or "-infinity".
std::string NonFiniteName(double value);

template <class T>
[[noreturn]] void RefuseNumber(const std::string& number) {
    throw SaveDataError(number + " does not fit in a field of type " +
                        NumberTypeName(std::is_floating_point_v<T>, std::is_signed_v<T>, sizeof(T)));
}

// Where rounding a double to float would overflow: halfway between FLT_MAX and 2^128. Between FLT_MAX and
// this bound (the shortest text of FLT_MAX reads back there) the value rounds to FLT_MAX.
inline double FloatOverflowBound() {
    return std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
}

template <class T>
T CheckedFromDouble(double number, const std::string& text) {
    if constexpr (std::is_floating_point_v<T>) {
        if constexpr (sizeof(T) < sizeof(double)) {
            if (!(std::abs(number) < FloatOverflowBound()))
                RefuseNumber<T>(text);
            const double largest = std::numeric_limits<T>::max();
            return static_cast<T>(std::clamp(number, -largest, largest));
        } else {
            return static_cast<T>(number);
        }
    } else {
        // Whole numbers from -2^digits (signed) or 0 up to, not including, 2^digits: exact in a double.
        const double upper = std::ldexp(1.0, std::numeric_limits<T>::digits);
        const double lower = std::is_signed_v<T> ? -upper : 0.0;
        const double whole = std::trunc(number);
        if (!(whole >= lower && whole < upper))
            RefuseNumber<T>(text);
        return static_cast<T>(whole);
    }
}

// Whether an integer read from JSON fits T (std::in_range refuses the character types).
template <class T, class N>
bool FitsInteger(N number) {
    using Limits = std::numeric_limits<T>;
    if constexpr (std::is_signed_v<N>) {
        if (number < 0)
            return static_cast<int64_t>(number) >= static_cast<int64_t>(Limits::min());
    }
    return static_cast<uint64_t>(number) <= static_cast<uint64_t>(Limits::max());
}

template <class T, class = void>
struct SaveJsonSerializer : nlohmann::adl_serializer<T> {};

template <class T>
struct SaveJsonSerializer<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>>
    : nlohmann::adl_serializer<T> {
    template <class BasicJsonType>
    static void from_json(const BasicJsonType& json, T& value) {
        if (json.is_number_float()) {
            value = CheckedFromDouble<T>(
                json.template get_ref<const typename BasicJsonType::number_float_t&>(), json.dump());
        } else if (json.is_number_unsigned()) {
            const auto number = json.template get_ref<const typename BasicJsonType::number_unsigned_t&>();
            if constexpr (std::is_integral_v<T>) {
                if (!FitsInteger<T>(number))
                    RefuseNumber<T>(json.dump());
            }
            value = static_cast<T>(number);
        } else if (json.is_number_integer()) {
            const auto number = json.template get_ref<const typename BasicJsonType::number_integer_t&>();
            if constexpr (std::is_integral_v<T>) {
                if (!FitsInteger<T>(number))
                    RefuseNumber<T>(json.dump());
            }
            value = static_cast<T>(number);
        } else {
            // Not a number: the library's own conversion raises its usual type error (or takes a flag).
            nlohmann::adl_serializer<T>::from_json(json, value);
        }
    }
};

// Enumerations read from numbers go through their underlying type, checked the same way; an enumeration
// written as text (NLOHMANN_JSON_SERIALIZE_ENUM) keeps its own conversion.
template <class T>
struct SaveJsonSerializer<T, std::enable_if_t<std::is_enum_v<T>>> : nlohmann::adl_serializer<T> {
    template <class BasicJsonType>
    static void from_json(const BasicJsonType& json, T& value) {
        if (json.is_number()) {
            std::underlying_type_t<T> raw{};
            SaveJsonSerializer<std::underlying_type_t<T>>::from_json(json, raw);
            value = static_cast<T>(raw);
        } else {
            nlohmann::adl_serializer<T>::from_json(json, value);
        }
    }
};

}  // namespace CoreExtensions::detail
