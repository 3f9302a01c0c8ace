/*
 * Builds the type and value names that refusal messages quote; an integer's name is its sign and
 * its width in bits, so two unsigned bytes give "uint16".
 */
#include "core_extensions/save/detail/save_json_serializer.h"

namespace CoreExtensions::detail {

std::string NumberTypeName(bool isFloatingPoint, bool isSigned, size_t bytes) {
    if (isFloatingPoint) {
        if (bytes == sizeof(float))
            return "float";
        return bytes == sizeof(double) ? "double" : "long double";
    }
    return std::string(isSigned ? "int" : "uint") + std::to_string(bytes * 8);
}

std::string NonFiniteName(double value) {
    if (std::isnan(value))
        return "NaN";
    return value > 0 ? "infinity" : "-infinity";
}

}  // namespace CoreExtensions::detail
