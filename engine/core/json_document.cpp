#include "engine/core/json_document.h"

#include "engine/core/json_errors.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Byte (from 1) of the first bracket that opens level maxDepth + 1, or 0. Brackets inside strings do
// not count. On text that is not JSON the answer is a guess, but such text is refused either way.
size_t FirstTooDeepBracket(std::string_view text, size_t maxDepth) {
    size_t depth = 0;
    bool isInString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isInString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                isInString = false;
            }
        } else if (c == '"') {
            isInString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return i + 1;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return 0;
}

// Only needed for errors that nlohmann raises without a position (out_of_range for "1e400"): a second,
// tree-less pass that records where the parser gave up.
class ErrorLocator final : public json::json_sax_t {
public:
    size_t position = 0;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t at, const std::string&, const json::exception&) override {
        position = at;
        return false;
    }
};

void SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

}  // namespace

std::optional<json> ParseJson(std::string_view text, std::string* error, size_t maxDepth) {
    if (const size_t tooDeep = FirstTooDeepBracket(text, maxDepth)) {
        SetError(error, DescribeMalformedJson(tooDeep,
                                              "nested deeper than " + std::to_string(maxDepth) + " levels"));
        return std::nullopt;
    }
    try {
        return json::parse(text);
    } catch (const json::parse_error& failure) {
        SetError(error, DescribeMalformedJson(failure.byte, JsonExceptionDetail(failure)));
    } catch (const json::exception& failure) {
        ErrorLocator locator;
        try {
            json::sax_parse(text, &locator);
        } catch (const json::exception&) {
            // The locator never throws; this only keeps a library change from escaping.
        }
        SetError(error, DescribeMalformedJson(locator.position, JsonExceptionDetail(failure)));
    } catch (const std::bad_alloc&) {
        SetError(error, "not enough memory to parse the JSON text");
    }
    return std::nullopt;
}

}  // namespace engine
