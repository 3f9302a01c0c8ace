#include "engine/core/json_errors.h"

namespace engine {

std::string DescribeMalformedJson(size_t byte, std::string_view what) {
    // nlohmann quotes the offending bytes as they are; a stray 0xFF or a control byte would make the
    // error line itself bad text for the log (and for anything that stores it as JSON).
    std::string line = "malformed JSON at byte " + std::to_string(byte) + ": ";
    for (const char c : what) {
        const auto byteValue = static_cast<unsigned char>(c);
        if (byteValue >= 0x20 && byteValue < 0x7f) {
            line += c;
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            line += '<';
            line += kHex[byteValue >> 4];
            line += kHex[byteValue & 0xf];
            line += '>';
        }
    }
    return line;
}

std::string_view JsonExceptionDetail(const nlohmann::json::exception& failure) {
    std::string_view text = failure.what();
    if (text.starts_with('[')) {
        const size_t end = text.find("] ");
        if (end != std::string_view::npos)
            text.remove_prefix(end + 2);
    }
    if (text.starts_with("parse error")) {
        const size_t detail = text.find(": ");
        if (detail != std::string_view::npos)
            text.remove_prefix(detail + 2);
    }
    return text;
}

}  // namespace engine
